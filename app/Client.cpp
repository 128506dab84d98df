/*
 * Sets up an engine for the game and looks up its pictures. Resources and start-up hooks go in
 * first, then the network node, then the three scenes, and at the end the boot scene is asked for
 * by name.
 */
#include "app/Client.h"

#include <algorithm>

#include "app/BootScene.h"
#include "app/GameScene.h"
#include "app/MenuScene.h"
#include "assets/Assets.h"
#include "game/core/PhoneWindow.h"
#include "game/match/MatchController.h"
#include "online/ClientLog.h"
#include "online/MiraboAuthenticator.h"
#include "platform/net/NetworkManager.h"
#include "screens/InviteLink.h"
#include "screens/Scenes.h"
#include "screens/WindowTitle.h"

namespace Mirabo::App {

using Platform::StartUp;

void InstallClient(Platform::Engine& engine, const TransportFactory& addTransport) {
  // A screen asks the resources whether a picture exists; what it finds is the name that the window draws it by.
  for (const auto& asset : Assets::All()) {
    engine.Resources().Add<std::string>(std::string(asset.Name), std::string(asset.Name));
  }
  Game::MatchController::AddTemplate(engine.Resources());

  engine.AtStartUp(StartUp::BeforeFirstScene, Core::PhoneWindow::Shape);
  engine.AtStartUp(StartUp::BeforeFirstScene, Net::ClientLog::Start);
  // Listen needs the engine, so a lambda carries it by reference; the engine has to be alive when
  // the hook runs.
  engine.AtStartUp(StartUp::BeforeFirstScene, [&engine] { UI::InviteLink::Listen(engine); });
  engine.AtStartUp(StartUp::AfterFirstScene, Net::RegisterMessages);
  engine.AtStartUp(StartUp::AfterFirstScene, UI::WindowTitle::Apply);

  // Under the persistent root the connection outlives a change of scene.
  Platform::Node& network = engine.PersistentRoot().AddChild("Network");
  Platform::Transport& transport = addTransport(network);
  // The authenticator is made as an argument, so it is on the node before the manager is.
  network.Add<Platform::NetworkManager>(transport, &network.Add<Net::MiraboAuthenticator>());

  engine.AddScene(std::string(UI::Scenes::Boot), BuildBootScene);
  engine.AddScene(std::string(UI::Scenes::Menu), BuildMenuScene);
  engine.AddScene(std::string(UI::Scenes::Game), BuildGameScene);
  engine.LoadScene(UI::Scenes::Boot);
}

std::string_view FindPicture(std::string_view name) {
  const auto assets = Assets::All();
  // Compares whole names one by one. An unknown name gives an empty view, not an error.
  const auto found = std::ranges::find(assets, name, &Assets::Asset::Name);
  return found == assets.end() ? std::string_view() : found->Bytes;
}

}  // namespace Mirabo::App
