#include "platform/ui/raw_image.h"

#include "platform/render/detail/gl.h"
#include "platform/render/texture.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace bay {

void RawImage::Populate(UiDrawList& list, float) {
  Rect r = GetRectTransform().LocalRect();
  bool bottomUp = false;
  if (texture && GlContextGeneration() != 0) {
    list.SetNativeTexture(texture->GlTexture());
    bottomUp = texture->RowsBottomUp();
  } else if (nativeTexture != 0) {
    list.SetNativeTexture(nativeTexture);
  } else {
    list.SetTexture(image.get(), version, image);
  }
  // Picture rows run from the top and render targets' from the bottom; the window is given from the bottom.
  Vec4 uv = bottomUp ? Vec4{uvRect.x, uvRect.y + uvRect.w, uvRect.x + uvRect.z, uvRect.y}
                     : Vec4{uvRect.x, 1 - (uvRect.y + uvRect.w), uvRect.x + uvRect.z, 1 - uvRect.y};
  list.AddRect(r, uv, color);
}

}  // namespace bay
