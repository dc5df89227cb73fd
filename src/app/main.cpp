/*
 * Parses the options, boots the game and runs it; a failed boot exits with 1.
 */
#include "app/app_options.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  bay::AppOptions options;
  if (auto code = bay::ParseAppOptions(argc, argv, options)) return *code;
  bay::GameApp app;
  if (!app.Boot(options)) return 1;
  return app.Run();
}
