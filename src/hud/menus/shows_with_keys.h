#pragma once
/// Names of keys on the screen for a player at a keyboard only. A key cap beside a control, or a tip that tells which
/// key to press, means nothing to a player on a touch screen and only crowds his controls: these follow the control
/// scheme the player plays by (`Input::Scheme`), and change with it as soon as he turns from fingers to keys or back.

#include <string>

#include "platform/core/component.h"

namespace bay {

/// Shows its object (a key cap) while the player plays by keys, and puts it out of sight while he plays by touch. Its
/// own canvas group does the hiding, so whoever shows and hides the object, or the control it names, keeps doing so.
class ShowsWithKeys : public Component {
 public:
  void OnEnable();
  void OnLateFrame();
  void OnDisable();
  bool Hidden() const { return hidden; }

 private:
  void Show(bool shown);
  bool hidden = false;
};

/// Words its object's text for the scheme the player plays by: `Touch` names the on-screen control, `Keys` the key as
/// well. Written whenever the scheme changes and when the object shows.
class WordedForKeys : public Component {
 public:
  std::string Touch;
  std::string Keys;

  void OnEnable() { Write(); }
  void OnLateFrame() { Write(); }
  /// The wording for the scheme in use: `keys` while the player plays by keys, `touch` otherwise.
  static const std::string& For(const std::string& touch, const std::string& keys);

 private:
  void Write();
};

}  // namespace bay
