/*
 * Shows a die's value by switching its pip children on or off by number.
 */
#include "screens/DieFace.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Mirabo::UI {

void ShowFace(Node& die, int value) {
  // Each entry lists the lit places: 5 gives "01356", the four corners and the middle.
  static constexpr std::array<std::string_view, 7> Pips{"", "3", "06", "036", "0156", "01356", "012456"};
  const std::string_view shown = Pips[std::clamp(value, 0, 6)];
  for (std::size_t place = 0; place < PipPlaces.size(); ++place) {
    const std::string number = std::to_string(place);
    if (Node* pip = die.Child("Pip" + number)) pip->SetActive(shown.find(number) != std::string_view::npos);
  }
}

}  // namespace Mirabo::UI
