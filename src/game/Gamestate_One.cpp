// The bootstrap: loads the asset databases before the first frame, then on
// its first logic step titles the window, seeds rand and hands over to the
// title menu (with a level given on the command line open over it).
#include "engine/Databases.h"
#include "engine/Gamestate.h"
#include "engine/Timer.h"
#include "engine/Video.h"
#include "game/Launch.h"
#include "game/TitleState.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Zeni {

Gamestate_One::Gamestate_One(const std::vector<std::string> &args) {
  if (!args.empty()) get_Game().args = args;
  get_Textures();
  get_Fonts();
  get_Sounds();
}

Gamestate_One::~Gamestate_One() = default;

void Gamestate_One::perform_logic() {
  get_Video().set_title("Velquor");
  srand(static_cast<unsigned int>(static_cast<std::uint64_t>(get_Timer().calendar_time()) & 0xFFFFFFFFu));
  // The loop's reference keeps this state alive until the step returns.
  get_Game().pop_state();
  get_Game().push_state(std::make_shared<TitleState>());
  // --play FILE or --edit FILE (read from the whole command line).
  const std::vector<std::string> &args = get_Game().args;
  const Launch launch =
      readLaunch(std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()));
  if (launch.error.empty()) openLaunch(launch);
}

} // namespace Zeni
