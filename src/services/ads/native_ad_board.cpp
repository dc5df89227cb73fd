/*
 * Runs the cycle of an in-world ad board. Fetch spends the armed flag and raises the loaded event,
 * then the impression. The loaded event makes the logo check hide the big picture and decide half
 * a second later whether to show it. The player's leaving starts a timer whose end arms the holder
 * again.
 */
#include "services/ads/native_ad_board.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

void NativeAdExitHandler::OnCreate() {
  if (!holder) holder = Owner().Get<NativeAdHolder>();
}

void NativeAdExitHandler::OnStart() {
  if (NativeAdHolder* h = holder.Get()) h->impression.Add(this, 0, [] { Log::Info("Ad impression event received!"); });
}

void NativeAdExitHandler::PlayerLeft() { StartRoutine(Rearm(this)); }

void NativeAdHolder::Fetch() {
  if (!armed) return;
  // Cleared before the events are raised, so a listener that calls Fetch again stops at the guard
  // above.
  armed = false;
  adLoaded.Raise();
  impression.Raise();
}

Routine NativeAdExitHandler::Rearm(NativeAdExitHandler* self) {
  co_await Seconds(kRearmSeconds);
  if (NativeAdHolder* h = self->holder.Get()) {
    Log::Debug("native ad board re-armed");
    h->Rearm();
  }
}

void CheckLogo::OnCreate() {
  if (!nativeAdHolder) {
    if (NativeAdHolder* found = GetInParent<NativeAdHolder>()) {
      nativeAdHolder = found;
      Log::Info("native ad holder assigned at run time");
    } else {
      Log::Warning("a native ad holder must be assigned to the board");
    }
  }
  if (NativeAdHolder* h = nativeAdHolder.Get()) {
    h->adLoaded.Add(this, &CheckLogo::OnAdLoaded);
    if (h->hasIcon) h->iconHasPicture = false;
  }
  if (hasBigImage) bigImgAlpha = 0;
}

void CheckLogo::OnAdLoaded() {
  bigImgAlpha = 0;
  StartRoutine(ShowOrHide(this));
}

Routine CheckLogo::ShowOrHide(CheckLogo* self) {
  co_await Seconds(kLogoDelay);
  NativeAdHolder* h = self->nativeAdHolder.Get();
  // An icon with a picture gives alpha 0, one without gives 1. If the holder, its display or its
  // icon is missing, the 0 set by OnAdLoaded stays.
  if (h && h->hasDisplay && h->hasIcon) self->bigImgAlpha = h->iconHasPicture ? 0 : 1;
}

}  // namespace bay
