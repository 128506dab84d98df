// For each state line on standard input, prints one line: the boards that playing its dice to the end can leave.

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "game/rules/Perft.h"

int main() {
  using namespace Mirabo::Game;

  int exitCode = EXIT_SUCCESS;
  std::string line;
  for (long number = 1; std::getline(std::cin, line); ++number) {
    if (const auto state = MatchState::Decode(line)) {
      const char* separator = "";
      for (const std::string& board : FinalBoards(*state)) std::cout << std::exchange(separator, " ") << board;
    } else {
      std::cerr << "mirabo-perft: line " << number << " is not a state line\n";
      exitCode = EXIT_FAILURE;
    }
    // Also for a bad line, so that the answers stay in step with the input.
    std::cout << '\n';
  }
  return exitCode;
}
