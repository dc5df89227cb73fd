#include "missions/training/training_manager.h"

#include "runtime/profile/base_profile.h"

namespace bay {

void TrainingManager::ClearCompletedTrainingsInfo() { BaseProfile::ClearArray<std::string>(kCompletedTrainingsKey); }

}  // namespace bay
