#pragma once
/// A dialog: a short exchange of lines between named speakers, read from its JSON text.

#include <string>
#include <string_view>
#include <vector>

namespace bay {

struct Dialog {
  struct DialogReplica {
    std::string Actor;    ///< The speaker shown above the line.
    std::string Replica;  ///< The line.
  };

  static constexpr std::string_view kTypeName = "Game.DialogSystem.Dialog";

  std::string DialogName;  ///< A dialog is not queued while one of the same name is.
  bool SaveDialog = false;
  std::vector<DialogReplica> Replics;

  /// Reads a dialog text: "DialogName", "SaveDialog" and "Replics" (objects with "Actor" and "Replica"); other
  /// keys are ignored and missing ones keep their defaults. Throws `JsonParseError` for a text that is not JSON,
  /// and `std::invalid_argument` for JSON of another shape (not an object, a type tag of another kind, a member of
  /// the wrong JSON type).
  static Dialog FromJson(std::string_view text);
  /// Empty when the dialog can be played; otherwise why not (no lines, an empty line).
  std::string Problem() const;
};

/// Splits a UTF-8 text into whole characters, so a malformed byte sequence is never cut inside a character.
std::vector<std::string_view> Utf8Characters(std::string_view text);

}  // namespace bay
