// The compiler on small sources: what each word, condition and rule compiles to, shown through
// the dump, and the compiled file's reader, which refuses every file a compiler did not write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/checker.h"
#include "language/compiled_file.h"
#include "language/definition_compiler.h"

namespace {

using Lines = std::vector<std::string>;

// What one source gives: the definitions in the order the compiler handed them over, and the
// errors as text. Both are filled during the same pass, so definitions can be present even when
// there are errors; a test that relies on them has to look at errors as well.
struct Compiled {
  language::CompiledDefinitions definitions;
  Lines errors;
};

// Runs the checker with the compiler attached, so one pass over the lines both reports mistakes
// and produces definitions. The number of definitions need not match the source: "ON shift"
// produces two, for shift and rshift, and a key that no US key types produces none. The compiler
// is declared before the checker, which is given its address, and so outlives it. Both callbacks
// write into the local result by reference, which is why the result is declared first.
Compiled compile(const Lines& source) {
  Compiled compiled;
  language::DefinitionCompiler compiler([&](const language::CompiledDefinition& definition) {
    compiled.definitions.definitions.push_back(definition);
  });
  language::Checker checker(
      [&](const language::Diagnostic& diagnostic) {
        // Warnings are dropped because some sources of the dump cases earn them on purpose. "ON
        // \x87 []" is a warning and its definition is left out, yet the case still expects an
        // empty list of errors.
        if (diagnostic.severity == language::Severity::error)
          compiled.errors.push_back(language::describe(diagnostic));
      },
      &compiler);
  for (const auto& line : source) checker.check_line(line);
  // Tells the checker that no line follows. A missing ENDMACROS can be noticed only here, since
  // until then another line might still bring it.
  checker.finish();
  return compiled;
}

// One text line for each compiled definition, so that comparing the result checks their number and
// order along with their content.
Lines dumped(const language::CompiledDefinitions& definitions) {
  Lines lines;
  for (const auto& definition : definitions.definitions)
    lines.push_back(language::dump_line(definition));
  return lines;
}

struct DumpCase {
  const char* name;
  Lines source;  // ENDMACROS follows
  Lines dump;
};

void PrintTo(const DumpCase& c, std::ostream* out) {
  *out << c.name;
}

class Compiles : public testing::TestWithParam<DumpCase> {};

// The dump of the compiled definitions, and the same once written and read back.
TEST_P(Compiles, ToExactlyThisDump) {
  auto source = GetParam().source;
  // Without the terminator each source would end in an error, and the check for no errors below
  // would fail.
  source.emplace_back("ENDMACROS");
  const auto compiled = compile(source);
  EXPECT_EQ(compiled.errors, Lines{});
  EXPECT_EQ(dumped(compiled.definitions), GetParam().dump);
  // The round trip compares the definitions themselves and not their dump. The assertion has to
  // stop the test if reading fails, because the line after it dereferences the result.
  const auto read = language::read_compiled(language::encode_compiled(compiled.definitions));
  ASSERT_TRUE(read.definitions) << read.error;
  EXPECT_EQ(*read.definitions, compiled.definitions);
}

// What single words compile to. A letter gives its key whatever its case, so T dumps as +t and the
// capital comes from the >>Shift step before it; likewise @ gives +2 and ( gives +9. In the Alt
// case, 1k 3k 5k between >>Alt and <<Alt become the one step alt:135, and 0k becomes alt:0. The
// digits 2k 5k 6k, which would make 256, stay separate keys, as do four digits, an empty pair and
// a pair with x in it. The same digits after RELEASE stay single keys.
INSTANTIATE_TEST_SUITE_P(
    Words, Compiles,
    testing::Values(
        DumpCase{"HelpPageSixTheBest",
                 {"ON f1 []", "PRESS >>shift T <<shift h e space >>shift B <<shift e s t",
                  "RELEASE T h e space B e s t DONE"},
                 {"1: ON f1 [] PRESS >>Shift +t <<Shift +h +e +space >>Shift +b <<Shift +e +s "
                  "+t RELEASE -t -h -e -space -b -e -s -t"}},
        DumpCase{"HelpPageEightSaveClearRestore",
                 {"ON f1 [alt shift :: ctrl]", "PRESS SAVE CLEAR >>shift @ s u m ( RESTORE",
                  "RELEASE @ s u m ( DONE"},
                 {"1: ON f1 [Shift Alt :: Ctrl] PRESS SAVE CLEAR >>Shift +2 +s +u +m +9 RESTORE "
                  "RELEASE -2 -s -u -m -9"}},
        DumpCase{
            "CharactersNameTheKeysThatCarryThem",
            {"ON a [] PRESS a A 1 ! - _ = + [ { ] } ; : ' \" ` ~ \\ | , < . > / ?", "RELEASE DONE"},
            {"1: ON a [] PRESS +a +a +1 +1 +- +- += += +[ +[ +] +] +; +; +' +' +` +` +\\ "
             "+\\ +, +, +. +. +/ +/ RELEASE"}},
        DumpCase{"NamedKeysInEitherCase",
                 {"ON g [] PRESS space enter enterk esc backsp backspace tab F1 f12 home end "
                  "pgup pgdn up down left right ins del prtsc scrllock pause",
                  "RELEASE SPACE Enter ENTERK Esc DONE"},
                 {"1: ON g [] PRESS +space +enter +enterk +esc +backsp +backsp +tab +f1 +f12 "
                  "+home +end +pgup +pgdn +up +down +left +right +ins +del +prtsc +scrllock "
                  "+pause RELEASE -space -enter -enterk -esc"}},
        DumpCase{"KeypadKeysAndTheKeyTableNames",
                 {"ON g [] PRESS 0k 9k 7K .k -k +k *k /k -d +d HOME UP ESC F10", "RELEASE DONE"},
                 {"1: ON g [] PRESS +0k +9k +7k +.k +-k ++k +*k +/k +-k ++k +home +up +esc +f10 "
                  "RELEASE"}},
        DumpCase{"ModifierAndLockKeysAsKeys",
                 {"ON esc [] PRESS capslock shift ctrl alt numlock user userlock",
                  "RELEASE capslock shift ctrl alt numlock user userlock DONE"},
                 {"1: ON esc [] PRESS +capslock +shift +ctrl +alt +numlock +user +userlock "
                  "RELEASE -capslock -shift -ctrl -alt -numlock -user -userlock"}},
        DumpCase{"ForceCodesInOneWordOrTwo",
                 {"ON g [] PRESS >>shift >>Ctrl >>ALT >>Control >>User >>Userlock >> numlock "
                  ">> capslock >>Scrllock << capslock << numlock <<userlock <<user <<ctrl <<alt "
                  "<<Shift <<scrllock",
                  "RELEASE DONE"},
                 {"1: ON g [] PRESS >>Shift >>Ctrl >>Alt >>Ctrl >>User >>Userlock >>Numlock "
                  ">>Capslock >>Scrllock <<Capslock <<Numlock <<Userlock <<User <<Ctrl <<Alt "
                  "<<Shift <<Scrllock RELEASE"}},
        DumpCase{
            "AltAndKeypadDigitsMakeOneCharacter",
            {"ON -k [] PRESS >>Alt 1k 3k 5k <<Alt >>alt 0k <<alt >>Alt 2k 5k 6k <<Alt",
             "RELEASE 1k 3k 5k 0k 2k 5k 6k DONE",
             "ON g [] PRESS >>Alt 0k 1k 2k 8k <<Alt >>Alt <<Alt >>Alt 1k x <<Alt", "RELEASE DONE"},
            {"1: ON -k [] PRESS alt:135 alt:0 >>Alt +2k +5k +6k <<Alt RELEASE -1k -3k -5k "
             "-0k -2k -5k -6k",
             "3: ON g [] PRESS >>Alt +0k +1k +2k +8k <<Alt >>Alt <<Alt >>Alt +1k +x <<Alt "
             "RELEASE"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What conditions and key names compile to. Modifiers come out in a fixed order whatever the
// source has, so [Shift Alt Control::User] dumps as [Shift Ctrl Alt :: User], and [ ] equals []. A
// modifier after ON gives two definitions with the same line number, one for each key of the pair.
// A definition that an earlier one covers is still written, in its place.
INSTANTIATE_TEST_SUITE_P(
    Definitions, Compiles,
    testing::Values(
        DumpCase{
            "TheWizardsSixteenConditions",
            {"ON f1 [::Shift User Ctrl Alt] PRESS RELEASE DONE",
             "ON f2 [Shift::Ctrl User Alt] PRESS RELEASE DONE",
             "ON f3 [Alt::shift User Ctrl] PRESS RELEASE DONE",
             "ON f4 [Capslock] PRESS RELEASE DONE", "ON f5 [Numlock] PRESS RELEASE DONE",
             "ON f6 [Scrllock] PRESS RELEASE DONE", "ON f7 [Userlock] PRESS RELEASE DONE",
             "ON f8 [Shift Alt Control::User] PRESS RELEASE DONE", "ON f9 [ ] PRESS RELEASE DONE",
             "ON f10 [] PRESS RELEASE DONE"},
            {"1: ON f1 [:: Shift Ctrl Alt User] PRESS RELEASE",
             "2: ON f2 [Shift :: Ctrl Alt User] PRESS RELEASE",
             "3: ON f3 [Alt :: Shift Ctrl User] PRESS RELEASE", "4: ON f4 [Capslock] PRESS RELEASE",
             "5: ON f5 [Numlock] PRESS RELEASE", "6: ON f6 [Scrllock] PRESS RELEASE",
             "7: ON f7 [Userlock] PRESS RELEASE", "8: ON f8 [Shift Ctrl Alt :: User] PRESS RELEASE",
             "9: ON f9 [] PRESS RELEASE", "10: ON f10 [] PRESS RELEASE"}},
        DumpCase{"KeyNamesAfterOn",
                 {"ON G [Shift] PRESS a RELEASE a DONE", "ON ! [::Shift] PRESS a RELEASE a DONE",
                  "ON F1 [] PRESS a RELEASE a DONE", "ON -k [] PRESS a RELEASE a DONE",
                  "ON capslock [] PRESS a RELEASE a DONE", "ON [ [] PRESS a RELEASE a DONE",
                  "ON backsp [] PRESS a RELEASE a DONE", "ON up [] PRESS a RELEASE a DONE"},
                 {"1: ON g [Shift] PRESS +a RELEASE -a", "2: ON 1 [:: Shift] PRESS +a RELEASE -a",
                  "3: ON f1 [] PRESS +a RELEASE -a", "4: ON -k [] PRESS +a RELEASE -a",
                  "5: ON capslock [] PRESS +a RELEASE -a", "6: ON [ [] PRESS +a RELEASE -a",
                  "7: ON backsp [] PRESS +a RELEASE -a", "8: ON up [] PRESS +a RELEASE -a"}},
        DumpCase{"AModifierKeyAfterOnProgramsBothKeysOfThePair",
                 {"ON shift [] PRESS user RELEASE user DONE", "ON Ctrl [] PRESS a RELEASE a DONE",
                  "ON alt [User] PRESS a RELEASE a DONE"},
                 {"1: ON shift [] PRESS +user RELEASE -user",
                  "1: ON rshift [] PRESS +user RELEASE -user", "2: ON ctrl [] PRESS +a RELEASE -a",
                  "2: ON rctrl [] PRESS +a RELEASE -a", "3: ON alt [User] PRESS +a RELEASE -a",
                  "3: ON ralt [User] PRESS +a RELEASE -a"}},
        DumpCase{"InTheOrderOfTheFileEvenWhereAnEarlierOneCoversALaterOne",
                 {"// remarks and blank lines anywhere", "ON b []    // b", "",
                  "// the macro:", "PRESS >>shift H <<shift e // x", "RELEASE", "  H e", "DONE",
                  "ON b [Shift] PRESS x RELEASE x DONE"},
                 {"2: ON b [] PRESS >>Shift +h <<Shift +e RELEASE -h -e",
                  "9: ON b [Shift] PRESS +x RELEASE -x"}},
        DumpCase{"AKeyNoUsKeyTypesIsLeftOut",
                 {"ON \x87 [] PRESS a RELEASE a DONE", "ON a [] PRESS a RELEASE a DONE"},
                 {"2: ON a [] PRESS +a RELEASE -a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file as the compiler writes it, for the reader to refuse once damaged.
std::string sample_file() {
  // The first definition gives six steps, four for PRESS and two for RELEASE; the second gives
  // one, alt:135. The offsets and messages in the tests below depend on these two definitions and
  // seven steps.
  const auto compiled = compile({"ON f1 [Shift::Ctrl] PRESS >>shift H <<shift e RELEASE H e DONE",
                                 "ON -k [] PRESS >>Alt 1k 3k 5k <<Alt RELEASE DONE", "ENDMACROS"});
  return language::encode_compiled(compiled.definitions);
}

// Overwrites four bytes in place, lowest first, so 0x12345678 is stored as 78 56 34 12. The string
// does not grow; at + 3 has to lie inside it.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {  // little-endian
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The CRC made right again after a change, so that the checks behind it are reached.
std::string with_crc(std::string bytes) {
  // The sum covers the bytes from 32 to the end and is stored at 24, outside that range, so
  // storing it does not change what it was computed from.
  put32(bytes, 24, language::crc32(std::string_view(bytes).substr(32)));
  return bytes;
}

TEST(CompiledFile, TheHeaderHoldsTheMagicVersionCountsLengthAndCrc) {
  const auto bytes = sample_file();
  // A header of 32 bytes, 20 for each definition and 4 for each step make 100, which is the 0x64
  // expected in the header below.
  ASSERT_EQ(bytes.size(), 32u + 2 * 20 + 7 * 4);
  EXPECT_EQ(bytes.substr(0, 8), std::string("KSDEF\x1a\r\n", 8));
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x01\x00\x20\x00", 4));
  // Two definitions, seven steps and a length of 100, four bytes each. The explicit size of 12 is
  // needed because a string built from the literal alone would end at its first zero byte.
  EXPECT_EQ(bytes.substr(12, 12), std::string("\x02\0\0\0\x07\0\0\0\x64\0\0\0", 12));
  EXPECT_EQ(language::crc32("123456789"), 0xCBF43926u) << "the CRC-32 of zlib";
  const auto read = language::read_compiled(bytes);
  ASSERT_TRUE(read.definitions) << read.error;
  EXPECT_EQ(read.definitions->definitions.size(), 2u);
}

TEST(CompiledFile, EveryChangedByteAndEveryCutIsRefused) {
  const auto bytes = sample_file();
  for (std::size_t at = 0; at < bytes.size(); ++at)
    for (const int flip : {0x01, 0x80, 0xFF}) {
      auto damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      EXPECT_FALSE(language::read_compiled(damaged).definitions) << at << " ^ " << flip;
    }
  // Runs from an empty file to one that lacks just its last byte, so it also cuts inside the
  // header and inside records.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(language::read_compiled(bytes.substr(0, length)).definitions) << length;
  // Adds a single zero byte as a character; the literal "\0" would add nothing, since it counts as
  // an empty string.
  EXPECT_FALSE(language::read_compiled(bytes + '\0').definitions);
}

// Damages one field at a time and repairs the CRC, so that the refusal has to come from the check
// of that field. The exact error text is compared, because a refusal for some other reason would
// hide a check that does not work.
TEST(CompiledFile, RecordsOutOfRangeAreRefusedEvenWithTheRightCrc) {
  const auto bytes = sample_file();
  constexpr std::size_t first_definition = 32;
  constexpr std::size_t second_definition = 52;
  // Two definitions of 20 bytes follow the header, so the steps begin at 32 + 40 = 72.
  constexpr std::size_t first_step = 72;
  struct Damage {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;  // bytes
    const char* error;
  };
  // The second definition starts at step index 6 and has one step. A count of 2 would end at 8,
  // past the seven steps there are, and a count of 0 leaves the last one unowned, reported as 7
  // because messages count from 1. With 0xFFFFFFFF, start plus count would wrap round to 5 in 32
  // bits and look small enough, so this row catches a bound check done by such a sum.
  const Damage damages[] = {
      {"a key no keyboard has", first_definition, 0x0054, 2, "definition 1 programs no key"},
      {"the User key after ON", first_definition, 0xF001, 2, "definition 1 programs no key"},
      {"steps past the last", second_definition + 12, 2, 4, "definition 2 runs past the last step"},
      {"steps that do not follow the ones before", second_definition + 8, 5, 4,
       "definition 2 does not start at step 7"},
      {"a step no definition holds", second_definition + 12, 0, 4,
       "steps 7 to 7 belong to no definition"},
      {"a huge count", second_definition + 12, 0xFFFFFFFF, 4,
       "definition 2 runs past the last step"},
      {"an unknown kind", first_step, 9, 1, "step 1 is none this version knows"},
      {"kind zero", first_step, 0, 1, "step 1 is none this version knows"},
      {"a reserved byte", first_step + 1, 1, 1, "step 1 is none this version knows"},
      {"a modifier past the eighth", first_step + 2, 8, 2, "step 1 is none this version knows"},
      {"an unknown key in a step", first_step + 4 + 2, 0x0000, 2,
       "step 2 is none this version knows"},
  };
  for (const auto& d : damages) {
    auto damaged = bytes;
    // Writes only as many bytes as the field is wide, so that the neighbouring fields keep their
    // values and cannot cause the refusal.
    for (int i = 0; i < d.width; ++i)
      damaged[d.at + i] = static_cast<char>((d.value >> (8 * i)) & 0xFF);
    const auto read = language::read_compiled(with_crc(damaged));
    EXPECT_FALSE(read.definitions) << d.what;
    EXPECT_EQ(read.error, d.error) << d.what;
  }
  auto newer = bytes;
  // Byte 8 is the low byte of the version. It lies in the header, outside the range of the CRC, so
  // the sum still matches and the version alone is at odds.
  newer[8] = 2;
  EXPECT_EQ(language::read_compiled(with_crc(newer)).error, "version 2 of the format, expected 1");
}

}  // namespace
