#include "language/compiled_file.h"

#include <array>

#include "language/key_words.h"

namespace language {

namespace {

constexpr std::size_t magic_at = 0;
constexpr std::size_t version_at = 8;
constexpr std::size_t header_size_at = 10;
constexpr std::size_t definition_count_at = 12;
constexpr std::size_t step_count_at = 16;
constexpr std::size_t length_at = 20;
constexpr std::size_t crc_at = 24;
constexpr std::size_t reserved_at = 28;

constexpr std::array<std::uint32_t, 256> crc_table = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

std::uint16_t get16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t get32(std::string_view bytes, std::size_t at) {
  return get16(bytes, at) | static_cast<std::uint32_t>(get16(bytes, at + 2)) << 16;
}

std::uint16_t operand_of(const Action& action) {
  switch (action.kind) {
    case ActionKind::key_down:
    case ActionKind::key_up:
      return static_cast<std::uint16_t>(action.key);
    case ActionKind::force_down:
    case ActionKind::force_up:
      return static_cast<std::uint16_t>(action.modifier);
    case ActionKind::alt_code:
      return action.code;
    case ActionKind::save:
    case ActionKind::clear:
    case ActionKind::restore:
      break;
  }
  return 0;
}

void put_step(std::string& out, const Action& action) {
  out += static_cast<char>(action.kind);
  out += '\0';
  put16(out, operand_of(action));
}

// The step a record holds, or nothing when the record is none a compiler writes.
std::optional<Action> step_from(std::string_view record) {
  const auto kind = static_cast<unsigned char>(record[0]);
  const auto operand = get16(record, 2);
  if (record[1] != '\0' || kind < 1 || kind > action_kind_count) return std::nullopt;
  switch (static_cast<ActionKind>(kind)) {
    case ActionKind::key_down:
    case ActionKind::key_up:
      if (!is_known_key(static_cast<Key>(operand))) return std::nullopt;
      return Action{static_cast<ActionKind>(kind), static_cast<Key>(operand), {}, 0};
    case ActionKind::force_down:
    case ActionKind::force_up:
      if (operand >= modifier_count) return std::nullopt;
      return Action{static_cast<ActionKind>(kind), {}, static_cast<Modifier>(operand), 0};
    case ActionKind::alt_code:
      if (operand > 255) return std::nullopt;
      return Action::alt_code(static_cast<std::uint8_t>(operand));
    case ActionKind::save:
    case ActionKind::clear:
    case ActionKind::restore:
      if (operand != 0) return std::nullopt;
      return Action{static_cast<ActionKind>(kind), {}, {}, 0};
  }
  return std::nullopt;
}

CompiledRead refused(std::string why) {
  return {std::nullopt, std::move(why)};
}

std::string condition_text(const KeyCondition& condition) {
  std::string text = "[";
  auto names = [&](ModifierSet set) {
    for (int m = 0; m < modifier_count; ++m) {
      if ((set & bit(static_cast<Modifier>(m))) == 0) continue;
      if (text.size() > 1) text += ' ';
      text += modifier_word(static_cast<Modifier>(m));
    }
  };
  names(condition.held);
  if (condition.not_held != 0) {
    text += text.size() > 1 ? " ::" : "::";
    const auto before = text.size();
    names(condition.not_held);
    if (text.size() > before && text[before] != ' ') text.insert(before, " ");
  }
  return text + "]";
}

std::string step_text(const Action& action) {
  switch (action.kind) {
    case ActionKind::key_down:
      return "+" + std::string(key_word_of(action.key));
    case ActionKind::key_up:
      return "-" + std::string(key_word_of(action.key));
    case ActionKind::force_down:
      return ">>" + std::string(modifier_word(action.modifier));
    case ActionKind::force_up:
      return "<<" + std::string(modifier_word(action.modifier));
    case ActionKind::save:
      return "SAVE";
    case ActionKind::clear:
      return "CLEAR";
    case ActionKind::restore:
      return "RESTORE";
    case ActionKind::alt_code:
      return "alt:" + std::to_string(action.code);
  }
  return {};
}

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
  crc = ~crc;
  for (const char byte : bytes)
    crc = crc_table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool CompiledFileWriter::add(const CompiledDefinition& definition) {
  const auto steps = definition.press.size() + definition.release.size();
  if (definition_count_ >= most_definitions || steps > most_steps - step_count_) return false;
  put16(definitions_, static_cast<std::uint16_t>(definition.key));
  definitions_ += static_cast<char>(definition.condition.held);
  definitions_ += static_cast<char>(definition.condition.not_held);
  put32(definitions_, definition.source_line);
  put32(definitions_, static_cast<std::uint32_t>(step_count_));
  put32(definitions_, static_cast<std::uint32_t>(definition.press.size()));
  put32(definitions_, static_cast<std::uint32_t>(definition.release.size()));
  for (const auto& action : definition.press) put_step(steps_, action);
  for (const auto& action : definition.release) put_step(steps_, action);
  ++definition_count_;
  step_count_ += steps;
  return true;
}

std::string CompiledFileWriter::finish() const {
  std::string file(compiled_magic);
  put16(file, compiled_version);
  put16(file, static_cast<std::uint16_t>(compiled_header_size));
  put32(file, static_cast<std::uint32_t>(definition_count_));
  put32(file, static_cast<std::uint32_t>(step_count_));
  put32(file,
        static_cast<std::uint32_t>(compiled_header_size + definitions_.size() + steps_.size()));
  put32(file, crc32(steps_, crc32(definitions_)));
  put32(file, 0);
  file.reserve(file.size() + definitions_.size() + steps_.size());
  file += definitions_;
  file += steps_;
  return file;
}

std::string encode_compiled(const CompiledDefinitions& definitions) {
  CompiledFileWriter writer;
  for (const auto& definition : definitions.definitions) writer.add(definition);
  return writer.finish();
}

CompiledRead read_compiled(std::string_view bytes) {
  if (bytes.size() < compiled_header_size ||
      bytes.substr(magic_at, compiled_magic.size()) != compiled_magic)
    return refused("not a compiled definition file");
  if (get16(bytes, version_at) != compiled_version)
    return refused("version " + std::to_string(get16(bytes, version_at)) +
                   " of the format, expected " + std::to_string(compiled_version));
  if (get16(bytes, header_size_at) != compiled_header_size || get32(bytes, reserved_at) != 0)
    return refused("damaged header");
  const std::uint64_t definition_count = get32(bytes, definition_count_at);
  const std::uint64_t step_count = get32(bytes, step_count_at);
  const std::uint64_t length = compiled_header_size + definition_count * compiled_definition_size +
                               step_count * compiled_step_size;
  if (get32(bytes, length_at) != length || bytes.size() != length)
    return refused("the file is " + std::to_string(bytes.size()) + " bytes long, its header says " +
                   std::to_string(get32(bytes, length_at)) + " and its counts " +
                   std::to_string(length));
  if (crc32(bytes.substr(compiled_header_size)) != get32(bytes, crc_at))
    return refused("damaged: the CRC-32 differs");

  const auto steps_at = compiled_header_size + definition_count * compiled_definition_size;
  CompiledDefinitions read;
  read.definitions.reserve(definition_count);
  // The steps of the definitions follow one another, each definition's where the one before it
  // ends, and every step belongs to one: there is one way to write a set of definitions.
  std::uint64_t next_step = 0;
  for (std::uint64_t d = 0; d < definition_count; ++d) {
    const auto record =
        bytes.substr(compiled_header_size + d * compiled_definition_size, compiled_definition_size);
    CompiledDefinition definition;
    definition.key = static_cast<Key>(get16(record, 0));
    definition.condition.held = static_cast<ModifierSet>(record[2]);
    definition.condition.not_held = static_cast<ModifierSet>(record[3]);
    definition.source_line = get32(record, 4);
    const std::uint64_t first = get32(record, 8);
    const std::uint64_t press = get32(record, 12);
    const std::uint64_t release = get32(record, 16);
    const auto name = "definition " + std::to_string(d + 1);
    if (!is_pc_key(definition.key)) return refused(name + " programs no key");
    if (first != next_step)
      return refused(name + " does not start at step " + std::to_string(next_step + 1));
    if (first + press + release > step_count) return refused(name + " runs past the last step");
    next_step = first + press + release;
    for (std::uint64_t s = first; s < first + press + release; ++s) {
      const auto step =
          step_from(bytes.substr(steps_at + s * compiled_step_size, compiled_step_size));
      if (!step) return refused("step " + std::to_string(s + 1) + " is none this version knows");
      (s < first + press ? definition.press : definition.release).push_back(*step);
    }
    read.definitions.push_back(std::move(definition));
  }
  if (next_step != step_count)
    return refused("steps " + std::to_string(next_step + 1) + " to " + std::to_string(step_count) +
                   " belong to no definition");
  return {std::move(read), {}};
}

std::string dump_line(const CompiledDefinition& definition) {
  std::string line = std::to_string(definition.source_line) + ": ON " +
                     std::string(key_word_of(definition.key)) + " " +
                     condition_text(definition.condition) + " PRESS";
  for (const auto& action : definition.press) line += " " + step_text(action);
  line += " RELEASE";
  for (const auto& action : definition.release) line += " " + step_text(action);
  return line;
}

}  // namespace language
