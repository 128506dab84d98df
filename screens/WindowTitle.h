#pragma once

namespace Mirabo::UI {

struct WindowTitle {
  /// A start-up hook, run after the first scene loads. A phone has no title bar, so there is nothing to do.
  static void Apply() {}
};

}  // namespace Mirabo::UI
