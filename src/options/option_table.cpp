/*
 * Reads command-line words against a table of option rows and lays out the same table as help
 * text. The reader walks the words once, left to right, sorting operands from options and handing
 * each option's value to its row's own function, so values take effect as they are met. It stops
 * at the first error, and whatever earlier rows applied stays applied. The small functions at the
 * end build or support those row functions, which answer with an empty string for success.
 */
#include "options/option_table.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {
// An operand: anything that is not an option, a lone "-" (standard input by custom) among them.
bool isOperand(const std::string& word) { return word.size() < 2 || word[0] != '-'; }

// The row a long name (without dashes) stands for: its own, or the one row it is the beginning of.
const Option* findLong(const std::vector<Option>& table, const std::string& name, std::string& error) {
  std::vector<const Option*> beginnings;
  for (const Option& option : table) {
    // An exact name wins at once, even after longer names were collected: with rows "export" and
    // "exp", "--exp" is the second.
    if (name == option.name) return &option;
    if (std::string_view(option.name).starts_with(name)) beginnings.push_back(&option);
  }
  // The empty name in "--=x" begins every row's name, so a table of one row would otherwise match
  // it.
  if (beginnings.size() == 1 && !name.empty()) return beginnings.front();
  if (beginnings.size() > 1) {
    error = "option '--" + name + "' is ambiguous:";
    for (const Option* option : beginnings) error += std::string(" --") + option->name;
  }
  return nullptr;
}

const Option* findLetter(const std::vector<Option>& table, char letter) {
  for (const Option& option : table) {
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}
}  // namespace

// Names are compared as the table spells them, so an option typed as a shortened "--exp" is found
// under its full name.
bool ReadWords::has(const std::string& name) const { return std::find(given.begin(), given.end(), name) != given.end(); }

ReadWords readOptions(const std::vector<Option>& table, const std::vector<std::string>& words) {
  ReadWords read;
  auto apply = [&](const Option& option, const std::string& value) {
    read.given.push_back(option.name);
    read.error = option.apply(value);
    return read.error.empty();
  };
  auto needsValue = [&](const std::string& shown, const Option& option) {
    read.error = "option '" + shown + "' needs a value (" + option.valueName + ")";
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded || isOperand(word)) {
      read.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word.starts_with("--")) {
      const size_t equals = word.find('=');
      // Splits at the first '=' only: "--output=a=b" gives the name "output" and the value "a=b".
      const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const Option* option = findLong(table, name, read.error);
      if (option == nullptr) {
        // An ambiguous name has already left its own message here; an empty error means that no
        // row matched.
        if (read.error.empty()) read.error = "unrecognised option '" + word + "'";
        return read;
      }
      const std::string shown = std::string("--") + option->name;
      std::string value;
      if (equals != std::string::npos) {
        if (option->takes == Takes::nothing) {
          read.error = "option '" + shown + "' takes no value";
          return read;
        }
        value = word.substr(equals + 1);
      } else if (option->takes == Takes::value) {
        if (i + 1 == words.size()) {
          needsValue(shown, *option);
          return read;
        }
        // Moving i on keeps the value from being read again as an operand or an option.
        value = words[++i];
      } else if (option->takes == Takes::optional && i + 1 < words.size() && isOperand(words[i + 1])) {
        value = words[++i];
      }
      if (!apply(*option, value)) return read;
    } else {
      // -abc: switches bundled; the first letter that takes a value takes the rest of the word.
      for (size_t at = 1; at < word.size(); ++at) {
        const Option* option = findLetter(table, word[at]);
        if (option == nullptr) {
          read.error = "unrecognised option '-" + word.substr(at, 1) + "'";
          return read;
        }
        std::string value;
        if (option->takes != Takes::nothing) {
          // The value is cut out before `at` moves to the end, which stops the letter loop after
          // this option. In "-hofile", with h a switch and o taking a value, o gets "file". An
          // optional value must be joined to its letter, since the next word is fetched only for a
          // required one.
          value = word.substr(at + 1);
          at = word.size();
          if (value.empty() && option->takes == Takes::value) {
            if (i + 1 == words.size()) {
              needsValue(std::string("-") + option->letter, *option);
              return read;
            }
            value = words[++i];
          }
        }
        if (!apply(*option, value)) return read;
      }
    }
  }
  return read;
}

std::string optionHelp(const std::vector<Option>& table, size_t column) {
  // Long names line up when some options have a letter too.
  const bool letters = std::any_of(table.begin(), table.end(), [](const Option& o) { return o.letter != 0; });
  std::string text;
  for (const Option& option : table) {
    if (option.help == nullptr) continue;
    std::string left = option.letter != 0 ? std::string("  -") + option.letter + ", --" : letters ? "      --" : "  --";
    left += option.name;
    if (option.takes == Takes::value) left += std::string(" ") + option.valueName;
    if (option.takes == Takes::optional) left += std::string(" [") + option.valueName + "]";
    // A label that reaches the column pushes its help two spaces further on instead of being cut.
    if (left.size() < column) left.resize(column, ' ');
    else left += "  ";
    std::string help = option.help;
    for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
      help.insert(at + 1, column, ' ');
    }
    text += left + help + "\n";
  }
  return text;
}

// The returned function holds a reference, so the flag must outlive the table row that uses it.
std::function<std::string(const std::string&)> setFlag(bool& flag) {
  return [&flag](const std::string&) {
    flag = true;
    return std::string();
  };
}

// As with the flag, the string must outlive the returned function; a repeated option overwrites
// the earlier value.
std::function<std::string(const std::string&)> keepValue(std::string& into) {
  return [&into](const std::string& value) {
    into = value;
    return std::string();
  };
}

std::optional<long long> wholeNumber(const std::string& text) {
  const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* end = text.data() + text.size();
  // std::from_chars reads a minus but no plus, so the plus is skipped by hand above. Without the
  // last test "+-5" would then read as -5. Testing for an empty range first keeps "" and "+" from
  // being looked into.
  if (begin == end || *begin == '+' || (*begin == '-' && text.starts_with('+'))) return std::nullopt;
  long long value = 0;
  const auto [stop, failure] = std::from_chars(begin, end, value);
  // Stopping short of the end refuses trailing text: "12ms" gives nullopt, not 12.
  if (failure != std::errc() || stop != end) return std::nullopt;
  return value;
}
