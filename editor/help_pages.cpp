/*
 * Supplies the help viewer with the text of its pages. Each page is a constant table of screen
 * rows and strings, and a list in topic order ties the tables to topic numbers; help_page looks a
 * number up there and returns a view of the table. Nothing is copied or built at run time, so the
 * views stay valid for the whole run. The viewer blanks rows 11 to 23 before it writes a page, so
 * a row number outside that range would land on cells the blanking does not cover.
 */
#include "editor/help_pages.h"

#include <array>

namespace editor {

namespace {

// Rows 15 and 17 are not listed, which is how a page gets its empty lines: the viewer has blanked
// them already. The array size must match the entries, since a size too large would add entries
// with row 0 and no text.
constexpr std::array<HelpRow, 6> page_1 = {{
    {11, "Remarks are preceeded by //.  Remarks may start at the beginning of"},
    {12, "a line and take the whole line, or at the end of a definition line."},
    {13, "Use Remarks to explain each definition as you construct it otherwise,"},
    {14, "you will forget its desired function later."},
    {16, "Example:"},
    {18, "// This example will not produce code, only visual explanations"},
}};

// The example [Shift Alt :: Ctrl] shows both halves of the brackets: keys before the :: must be
// held and keys after it must not. The header text in the lower panel explains :: as well, so the
// two should keep saying the same.
constexpr std::array<HelpRow, 11> page_2 = {{
    {11, "The first entry required is the word ON to signify the start of definition."},
    {12, "The second entry is the NAME of the key to program - see Table 1 in manual."},
    {13, "The next entry is the MODIFIERS and must be between [].  The [] must be "},
    {14, "used even if no Modifiers are required.  Modifiers are keys that must be"},
    {15, "either pressed (or specifically not pressed) at the same time as the key to"},
    {16, "be programmed.  For example, to program a definition for the Shift A,"},
    {17, " ON a [Shift]     would output the new definition when the 'Shift a' key is"},
    {18, "pressed.  If   ON a [Shift Alt :: Ctrl]   were programmed, it would mean that"},
    {19, "that if the Shift and the Alt were pressed with the 'a' and the CTRL key"},
    {20, "was specifically not pressed, the new definition would execute."},
    {21, "TABLE 1 in the manual lists the keys ID codes for each key on the keyboard."},
}};

// Quillborne is spelled as ten separate entries because a blank only divides entries here. A blank
// that the macro itself should type is the word space, which page 6 shows. The last row sends the
// reader to the next menu item, so this page has to stay directly before the one on RELEASE.
constexpr std::array<HelpRow, 9> page_3 = {{
    {11, "Definitions to program consist of Downcodes and Upcodes. First the downcodes"},
    {12, "are entered.  The first word before the definition must be PRESS followed by"},
    {13, "a definition. EXAMPLE:      PRESS Q u i l l b o r n e "},
    {14, "Notice that each character entered must have a space between them."},
    {15, "A typical simple key to program might therefore be:"},
    {16, "// Output the word Quillborne when a 'g' is pressed"},
    {17, "ON g []"},
    {18, "PRESS Q u i l l b o r n e"},
    {20, "The next item to program is the RELEASE codes.  See the next main menu item."},
}};

// Rows 14 to 18 form one whole definition, from the remark to DONE, set off by the unlisted rows
// 13 and 19. Its remarks stand at line ends, which works only while the definition is spread over
// several lines; rows 20 to 22 give the rule for the one-line form.
constexpr std::array<HelpRow, 10> page_4 = {{
    {11, "The Upcodes for a key follow the word RELEASE.  Normally, they are the same"},
    {12, "as the Downcodes.  Example of a simple key definition:"},
    {14, "// Definitions should begin with a remark to identify the macro"},
    {15, "ON b []    // when the letter 'b' is pressed, the new def. will execute"},
    {16, "PRESS H e l l o    // the word  Hello   will display   "},
    {17, "RELEASE H e l l o   // notice how remarks are used ?"},
    {18, "DONE       // the word DONE means that the definition is complete."},
    {20, "While the new definitions took several lines, you may program it all on"},
    {21, "one line with a space between each word if you prefer. If you do, remarks must"},
    {22, "be either before the definition line or at the end of the line."},
}};

// The blanks at the ends of rows 14 to 17 are part of the text and are written in the text
// attribute. Cells beyond a row's end keep whatever colours the panel had, because the blanking
// before a page changes characters only.
constexpr std::array<HelpRow, 12> page_5 = {{
    {11, "Flexibility and Power that this program allows, means caution."},
    {12, " The following selection and definition has hidden meanings:"},
    {13, "// output a lower case 't' when the 'Shift a' is pressed"},
    {14, "ON a [Shift]                                             "},
    {15, "PRESS t                                                  "},
    {16, "RELEASE t                                                "},
    {17, "DONE                                                  "},
    {18, "When you press 'Shift a', the computer sees the 'Shift' key as down and"},
    {19, "will output a 'T'.  We need to cancel the effect of the Down Shift key."},
    {20, "Instead, the PRESS line should read:"},
    {21, "PRESS <<Shift t    // the <<Shift forces a Shift Upcode"},
    {23, "The >>Shift forces a Shift Downcode.  The << >> can be used with any Modifier.  "},
}};

// In row 14 each >>shift is followed by a <<shift before the small letters: T and B are typed with
// Shift down, h e and e s t with it up. Rows 16 to 18 give the reason, so an edit to the example
// must keep the pairs complete.
constexpr std::array<HelpRow, 12> page_6 = {{
    {11, "To output a macro 'The Best' notice how the space between words is handled."},
    {12, "// REMARK - Output 'The Best' when pressing the F1 key"},
    {13, "ON f1 []        // No modifier required             "},
    {14, "PRESS >>shift T <<shift h e space >>shift B <<shift e s t   "},
    {15, "RELEASE T h e space B e s t   //Pay close attention to spacing and word 'space'"},
    {16, "Be sure to leave a macro with any special down code modifiers with their"},
    {17, "upcodes also executed in the macro, otherwise, the system will think that"},
    {18, "those modifiers are still active and may give strange results."},
    {20, "// To ouput a Ctrl Q when the minus key on the numeric keypad is pressed"},
    {21, "ON -k []   //[] means no modifier, '-k' is from Table 1 in manual"},
    {22, "PRESS >>Shift >>Ctrl q <<Ctrl <<Shift"},
    {23, "RELEASE q DONE     // notice that DONE can be included on same line            "},
}};

// The two examples belong together: the first makes Escape act as CapsLock, the second makes
// CapsLock act as Escape, and with both the keys change places. The leading blanks are the only
// indentation, since each row is written from column 1.
constexpr std::array<HelpRow, 11> page_7 = {{
    {11, "Any key can be made a Lock key and any other key can be responsive to them"},
    {12, "The Lock keys are Numlock, Capslock, ScrollLock and UserLock."},
    {13, "       // Make the Escape key the CapsLock key"},
    {14, "        ON esc []       // 'esc' is from Table 1 in manual"},
    {15, "        PRESS capslock  // 'capslock' format is from Table1"},
    {16, "        RELEASE capslock DONE                              "},
    {18, "        // Make the CapsLock key the Escape key"},
    {19, "        ON capslock []                                      "},
    {20, "        PRESS esc                                          "},
    {21, "        RELEASE esc  DONE                                  "},
    {22, "The format terminology of each key is in table 1 and 2"},
}};

// The example needs all three words. The key is chosen with Alt and Shift held, SAVE records them,
// CLEAR drops them so that Alt does not affect the output, and RESTORE brings them back. This page
// uses rows 11 to 23 in full, so another line would not fit.
constexpr std::array<HelpRow, 13> page_8 = {{
    {11, "Complicated Programming of keyboards for special functions can cause modifier"},
    {12, "confusion sometimes that can be circumvented using SAVE, RESTORE and CLEAR"},
    {13, "SAVE saves the status of any modifiers currently active"},
    {14, "RESTORE restores the status of all modifiers to the values prior to SAVE"},
    {15, "CLEAR resets all modifiers to inactive."},
    {16, "// Use Alt Shift F1 to ouput the definition   @SUM("},
    {17, "     ON f1 [alt shift :: ctrl]  // assume alt shift ctrl used elsewhere"},
    {18, "     PRESS SAVE CLEAR >>shift @ s u m ( RESTORE   // notice spaces"},
    {19, "SAVE maintains the alt shift conditions required to select the proper key"},
    {20, "CLEAR then clears these modifiers from being active so that the '>>shift'"},
    {21, "will act alone on the definition values. The definition could also be entered"},
    {22, "as '2 s u m 9' and its preceeding '>>shift' would have entered the shifted"},
    {23, "values correctly. the release would be RELEASE @ s u m ( DONE"},
}};

// Rows 18 to 21 describe what BlockKeys::handle does: while a selection is active, an unshifted
// cursor key captures it and Del cuts it, and Shift with Ins pastes when none is active. A change
// to those keys needs a change here.
constexpr std::array<HelpRow, 12> page_9 = {{
    {11, "Home/End keys      - Move cursor to start/end of line"},
    {12, "Ctrl-Home/End      - Move cursor to top/bottom of screen"},
    {13, "PgUp/PgDn          - Display previous/next page         "},
    {14, "Ctrl-Left/Right    - Move cursor by word             "},
    {15, "Ctrl-Y             - Delete the current line         "},
    {16, "Ctrl-N             - Insert a new line above         "},
    {17, "Insert key         - Toggles insert/typeover         "},
    {18, "Block operations: Select block with Shift cursor keys (any rectangular block)"},
    {19, "To copy block, capture it by pressing any unshifted cursor key"},
    {20, "To Capture and Delete block, press Delete key after highlighting block"},
    {21, "To Paste block, position cursor and press Shift Insert"},
    {22, "You may enter a file name on the Command line.     QUILMAC program.SRC  "},
}};

// The position in this list decides the topic: entry 0 is topic 1 and entry 8 is topic 9, in the
// order of help_topics. Moving a topic there means moving its page here, or the list would open
// the wrong text.
constexpr std::array<std::span<const HelpRow>, help_page_count> pages = {
    page_1, page_2, page_3, page_4, page_5, page_6, page_7, page_8, page_9,
};

}  // namespace

// The result points into the constant tables above, so callers may keep it without owning
// anything. An empty result makes a loop over the rows do nothing.
std::span<const HelpRow> help_page(int topic) {
  // Topic 0 stands for no choice yet, and topics 10 and 11 have no page. Without this check, topic
  // 0 would become index -1, which turns into a huge number in the cast below.
  if (topic < 1 || topic > help_page_count) return {};
  return pages[static_cast<std::size_t>(topic - 1)];
}

}  // namespace editor
