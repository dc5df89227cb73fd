#include "platform/ui/raw_image.h"

#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace bay {

void RawImage::Populate(UiDrawList& list, float) {
  Rect r = GetRectTransform().LocalRect();
  if (nativeTexture != 0)
    list.SetNativeTexture(nativeTexture);
  else
    list.SetTexture(image.get(), version, image);
  // Texture rows run from the top; the window is given from the bottom.
  Vec4 uv{uvRect.x, 1 - (uvRect.y + uvRect.w), uvRect.x + uvRect.z, 1 - uvRect.y};
  list.AddRect(r, uv, color);
}

}  // namespace bay
