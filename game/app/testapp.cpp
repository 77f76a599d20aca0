// CTestApp: the set-up choices and the end of the game.
#include "game/app/testapp.h"

#include <cstdio>

#include "game/app/gamesettingsstore.h"
#include "game/app/routeinput.h"
#include "game/net/netconnection.h"
#include "game/sound/sound.h"
#include "orvix/core/logging.h"
#include "orvix/input/inputscript.h"

namespace {

// Copies at most size - 1 characters, so the copy always ends in a zero.
void CopyCut(char* destination, size_t size, const char* source) {
  std::snprintf(destination, size, "%s", source != nullptr ? source : "");
}

}  // namespace

CTestApp::CTestApp() = default;

// Shutdown releases the world; an application that never launched still
// holds its input script.
CTestApp::~CTestApp() {
  ReleaseWorld();
  OX_DELETE m_inputScript;
}

void CTestApp::SetInputScript(Orvix::InputScript* script) {
  OX_DELETE m_inputScript;
  m_inputScript = script;
  m_route = nullptr;
  m_scripted = script != nullptr;
}

void CTestApp::SetRoute(RouteInput* route) {
  OX_DELETE m_inputScript;
  m_inputScript = route;
  m_route = route;
  m_scripted = route != nullptr;
}

void CTestApp::SetServerAddress(const char* address) {
  CopyCut(serverAddress, sizeof serverAddress, address);
}

void CTestApp::SetPlayerName(const char* name) { CopyCut(playerName, sizeof playerName, name); }

// The world is written out and released while the renderer, which holds the
// entity list, still exists; the engine destroys the renderer afterwards.
bool CTestApp::Shutdown() {
  if (connection != nullptr) connection->SayGoodbye();
  if (m_worldDumpPath != nullptr && !DumpWorld(m_worldDumpPath)) {
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("CTestApp::Shutdown: cannot write \"%s\"",
                                                           m_worldDumpPath);
  }
  SaveQuest(QuestKeeper::kOnExit);
  WriteTrace();  // the last frame's
  CloseTrace();
  ReleaseWorld();
  SoundShutdown();
  SaveGameSettings(m_settings);
  return COrvixApp::Shutdown();
}
