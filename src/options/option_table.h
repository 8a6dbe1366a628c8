#pragma once
// A command line read the GNU way against a table of options, one row per option:
//   --name, --name=VALUE, --name VALUE, an unambiguous beginning of a long name (--exp),
//   -x, -xVALUE, -x VALUE, switches bundled (-hv), "--" ends the options, "-" is an operand,
//   and operands may come before, between and after the options.
// Each row applies its own value, so adding an option is one row.
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class Takes {
  nothing,
  value,     // --name=VALUE or --name VALUE (the next word, whatever it looks like)
  optional,  // --name=VALUE, or the next word when that is no option: --listen Mic
};

struct Option {
  const char* name;       // the long name without its dashes
  char letter;            // the short name, 0 for none
  Takes takes;
  const char* valueName;  // what the value is, for the help and the messages ("MS")
  // For the help; lines after the first are set in the same column. nullptr: not listed.
  const char* help;
  // Takes the value ("" for a switch); returns the line saying what is wrong with it, or "".
  std::function<std::string(const std::string& value)> apply;
};

struct ReadWords {
  std::vector<std::string> operands;  // in the order given
  std::vector<std::string> given;     // the long names of the options applied, in order
  std::string error;                  // the first thing wrong, one line; empty when all is good

  bool has(const std::string& name) const;
};

ReadWords readOptions(const std::vector<Option>& table, const std::vector<std::string>& words);

// The table's listed rows as help lines: "  -o, --output SCRIPT  help", the help from `column`.
std::string optionHelp(const std::vector<Option>& table, size_t column = 24);

// Rows' small helpers: a switch that sets a flag, an option that keeps its value as it is.
std::function<std::string(const std::string&)> setFlag(bool& flag);
std::function<std::string(const std::string&)> keepValue(std::string& into);

// A whole number as a command line gives it: digits after an optional sign ("+150" reads as
// naturally as "-150"), nothing else; nullopt when it is none or beyond long long.
std::optional<long long> wholeNumber(const std::string& text);
