/*
 * Each dialog's callback is stored under a random id, and only that id travels with the dialog. A
 * button press, or a text payload that reaches the bridge object, leads back through the id: the
 * request is taken out of the shared map under the lock, and its callback is then delivered
 * through the main-thread queue. The bridge object is a single named instance that `Bootstrap`
 * creates when there is none.
 */
#include "services/prompts/native_popups.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/native_dialogs.h"
#include "platform/sdk/sdk_registry.h"
#include "runtime/threading/main_thread_executer.h"

namespace bay {

// Built on first use, so the lock exists even for a caller that runs during static initialisation.
std::mutex& NativePopups::Lock() {
  static std::mutex m;
  return m;
}

std::map<std::string, NativePopups::Req>& NativePopups::Requests() {
  static std::map<std::string, Req> reqs;
  return reqs;
}

namespace {
constexpr uint64_t kRequestIdSeed = 0x5eed1d5;  ///< Any fixed value: ids need only be unique within the process.

/// Request ids draw from a generator of their own: a dialog that comes up in one run and not in another (a rate
/// prompt, an internet check) must not shift the numbers that the game's play draws.
Random& RequestIdNumbers() {
  // The generator has no lock of its own; its one caller draws while holding `Lock()`, and a new
  // caller must do the same.
  static Random numbers(kRequestIdSeed);
  return numbers;
}
}  // namespace

// An id is 32 hex digits, redrawn while it is already in the map. Drawing, checking and inserting
// share one lock, so two threads can't end up with the same id. The dialogs below each fill one of
// the three callbacks and leave the others empty.
std::string NativePopups::NewRequest(std::function<void()> onOk, std::function<void(bool)> onBool,
                                     std::function<void(bool, const std::string&)> onBoolString) {
  static const char* kHex = "0123456789abcdef";
  std::string id;
  {
    std::lock_guard guard(Lock());
    do {
      id.clear();
      for (int i = 0; i < 32; ++i) id += kHex[RequestIdNumbers().Range(0, 16)];
    } while (Requests().count(id));
    Requests()[id] = Req{std::move(onOk), std::move(onBool), std::move(onBoolString)};
  }
  return id;
}

// Finding and erasing under one lock is what limits an answer to one delivery: a second press with
// the same id gets nullopt. The lock is released on return, before the callback runs, so a
// callback may open another dialog without deadlocking on the non-recursive mutex.
std::optional<NativePopups::Req> NativePopups::Take(const std::string& id) {
  std::lock_guard guard(Lock());
  auto it = Requests().find(id);
  if (it == Requests().end()) return std::nullopt;
  Req r = std::move(it->second);
  Requests().erase(it);
  return r;
}

void NativePopups::Deliver(std::function<void()> call) {
  // The wrapper holds its own copy of the call, since a queued answer can run after this function
  // has returned. An exception from a callback is logged here and does not reach the queue or the
  // dialog's code.
  auto guarded = [call] {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error("a dialog answer failed: {}", e.what());
    }
  };
  if (MainThreadExecuter* q = MainThreadExecuter::Instance())
    q->Run(guarded);
  else
    guarded();
}

// The request is used up even when its callback is empty or of another kind; the same holds for
// the two variants below.
void NativePopups::InvokeOk(const std::string& id) {
  auto r = Take(id);
  if (r && r->onOk) Deliver(r->onOk);
}

void NativePopups::InvokeBool(const std::string& id, bool value) {
  auto r = Take(id);
  if (r && r->onBool) Deliver([f = r->onBool, value] { f(value); });
}

void NativePopups::InvokeBoolString(const std::string& id, bool ok, const std::string& text) {
  auto r = Take(id);
  if (r && r->onBoolString) Deliver([f = r->onBoolString, ok, text] { f(ok, text); });
}

// Splits at the first bar only, so an answer may contain bars itself: "ab|x|y" gives "ab" and
// "x|y". With no bar, or with one at the very start, the whole payload becomes the id and the
// value is empty.
std::pair<std::string, std::string> NativePopups::SplitPayload(const std::string& payload) {
  size_t bar = payload.find('|');
  if (bar == std::string::npos || bar == 0) return {payload, ""};
  return {payload.substr(0, bar), payload.substr(bar + 1)};
}

void NativePopups::OnAlertOk(const std::string& payload) { InvokeOk(SplitPayload(payload).first); }

void NativePopups::OnConfirmResult(const std::string& payload) {
  auto [id, value] = SplitPayload(payload);
  // The comparison is exact; any value other than "OK", an empty one included, answers false.
  InvokeBool(id, value == "OK");
}

void NativePopups::OnPromptResult(const std::string& payload) {
  auto [id, value] = SplitPayload(payload);
  // The flag is derived from the text here: "ab|Bob" answers true with "Bob", while "ab|" answers
  // false.
  InvokeBoolString(id, !value.empty(), value);
}

void NativePopups::ShowToast(const std::string& message, bool longDuration) {
  if (NativeDialogs* d = SdkRegistry::Get<NativeDialogs>()) d->ShowToast(message, longDuration);
}

void NativePopups::ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
                             std::function<void()> onOk) {
  std::string id = NewRequest(std::move(onOk), nullptr, nullptr);
  NativeDialogs* d = SdkRegistry::Get<NativeDialogs>();
  if (!d) {
    Log::Warning("no dialog service: \"{}\" is not shown", title);
    return;
  }
  d->ShowDialog({title, message, {okText}, false}, [id](int, const std::string&) { InvokeOk(id); });
}

void NativePopups::ShowConfirm(const std::string& title, const std::string& message, const std::string& okText,
                               const std::string& cancelText, std::function<void(bool)> onResult) {
  std::string id = NewRequest(nullptr, std::move(onResult), nullptr);
  NativeDialogs* d = SdkRegistry::Get<NativeDialogs>();
  if (!d) {
    Log::Warning("no dialog service: \"{}\" is not shown", title);
    return;
  }
  // The index follows the order of the button list, so 0 is `okText`; swapping the two texts would
  // invert the answer.
  d->ShowDialog({title, message, {okText, cancelText}, true}, [id](int index, const std::string&) { InvokeBool(id, index == 0); });
}

void NativePopups::ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                              const std::string& cancelText, std::function<void(bool, const std::string&)> onResult) {
  std::string id = NewRequest(nullptr, nullptr, std::move(onResult));
  NativeDialogs* d = SdkRegistry::Get<NativeDialogs>();
  if (!d) {
    Log::Warning("no dialog service: \"{}\" is not shown", title);
    return;
  }
  DialogRequest request{title, "", {okText, cancelText}, true};
  request.textField = true;
  request.hint = hint;
  // The negative button answers no text, whatever was typed.
  d->ShowDialog(request, [id](int index, const std::string& text) {
    InvokeBoolString(id, index == 0, index == 0 ? text : std::string());
  });
}

void NativePopups::OnCreate() {
  // A second bridge removes its own object and keeps `registered` false, so the first one stays in
  // place.
  if (_instance && _instance.Get() != this) {
    SceneObject::Destroy(Owner());
    return;
  }
  _instance = this;
  registered = true;
  Owner().name = BridgeGoName;
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
}

void NativePopups::OnDestroy() {
  // A bridge clears the shared reference only if it is the one registered there.
  if (registered && _instance.Get() == this) _instance = nullptr;
}

void NativePopups::Bootstrap() {
  if (_instance) return;
  SceneObject::Create(BridgeGoName).Add<NativePopups>();
}

}  // namespace bay
