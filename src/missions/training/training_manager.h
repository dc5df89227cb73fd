#pragma once

#include <string_view>

namespace bay {

/// The tutorial trainings. Only the stored list of completed trainings exists so far.
class TrainingManager {
 public:
  static constexpr std::string_view kCompletedTrainingsKey = "CompletedTrainingsArray";
  static void ClearCompletedTrainingsInfo();
};

}  // namespace bay
