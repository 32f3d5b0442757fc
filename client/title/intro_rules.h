#pragma once
// The title screens' decisions that need no screen: the input rule of typed ids and
// nicknames, the version compare, the refusal messages by status and what the start-up error
// check shows for an error word and the standing backend flags.
#include <optional>
#include <string>
#include <string_view>

namespace title {

// Latin letters, digits and the Hangul syllables block (U+AC00-U+D7A3) only; "" passes.
bool IsValidStr(std::string_view utf8);

// The message id of the first input rule the text breaks, or "" when it passes.
std::string InputRuleMessage(std::string_view utf8);

enum class UpdateKind { Force, Choice };

// Compares component by component, stopping at the first that differs; an update is asked
// for only when the own version is behind there and the published kind is "1" or "2". A
// component that is not a whole number counts as 0; a missing one counts as 0.
std::optional<UpdateKind> VersionUpdate(std::string_view own, std::string_view published, std::string_view kind);

// The message id for a refused sign-in or nickname request, or "" for none.
std::string RefusalMessage(std::string_view statusCode);

// The standing flags of the backend client that block the intro page.
struct ServerFlags {
  bool maintenance = false;
  bool notConnected = false;
  bool forceUpdate = false;
};

// What the start-up error check does for one word.
struct ErrorCheck {
  std::string messageId;  // "" shows nothing
  // Button labels as string-table ids: left, right ("" hides the button).
  std::string left, right;
  enum class Action { None, Quit, StorePage } leftAction = Action::None, rightAction = Action::None;
  bool blocks = false;            // the check's result
  bool setsNotConnected = false;  // the word "Disconnect" sets the flag for the process
  bool disconnectsRelay = false;  // the word "Background"
};

ErrorCheck DecideServerError(std::string_view word, ServerFlags flags);

}  // namespace title
