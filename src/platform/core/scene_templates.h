#pragma once
/// Templates made while a scene is being built belong to that build. A scene's builder makes the templates it needs
/// each time it runs, so before a scene is built again the templates of its previous build are destroyed; reloading
/// a scene then costs no memory. A cache that keeps such a template holds a `Ref` and builds it anew once it reads
/// none. Templates made outside a build (on first use in play) stay until the engine shuts down.

#include <string>

namespace bay {

class SceneObject;

namespace scene_templates {

/// Records a template root made while `scene` is being built.
void NoteBuilt(const std::string& scene, SceneObject& root);
/// Destroys the templates recorded for `scene` that still exist.
void ReleaseBuiltFor(const std::string& scene);
/// Forgets every record (the engine's shutdown destroys the templates themselves).
void Forget();

}  // namespace scene_templates
}  // namespace bay
