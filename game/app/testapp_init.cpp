// CTestApp::Initialize: settings, sounds, the renderer and its data, input,
// the connection and the local hero.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/app/gamesettingsstore.h"
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/netconnection.h"
#include "game/render/rendprael.h"
#include "game/render/spritenames.h"
#include "game/sound/sound.h"
#include "game/sound/soundtable.h"
#include "orvix/core/logging.h"
#include "orvix/core/settings.h"
#include "orvix/input/inputscript.h"
#include "orvix/platform/platform.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

// Settings of the engine's own test; nothing reads them.
void DeclareTestSettings() {
  // Each NewCVar result is checked before it is used, so a setting the engine does not create is
  // skipped and the others are still set.
  Orvix::EngineSettings& settings = Orvix::CSingleton<Orvix::EngineSettings>::Instance();
  if (Orvix::CVar* testInt = settings.NewCVar("testInt", Orvix::CVAR_INT, 1)) testInt->SetInt(123);
  if (Orvix::CVar* testString = settings.NewCVar("testString", Orvix::CVAR_STRING, 100))
    testString->SetString("holy shit");
  if (Orvix::CVar* testFloat = settings.NewCVar("testFloat", Orvix::CVAR_FLOAT, 20))
    testFloat->SetFloat(23.5611f);
}

// Music levels against the effects, at full volume; applied whenever a sound
// plays. The others play at their own level.
struct SoundVolume {
  int sound;
  float volume;
};
// A sound's final volume is its level here times the music or effects volume. For example, with
// the effects volume at half of kMaxVolume, kSoundHurt plays at 2.0 × 0.5 = 1.0.
const SoundVolume kSoundVolumes[] = {
    {kMusicOverworld, 0.8f}, {kSoundArrow, 1.5f}, {kSoundText, 0.5f},      {kSoundSword, 1.5f},
    {kSoundHurt, 2.0f},      {kSoundHit, 0.75f},  {kSoundLowHealth, 2.0f},
};

// Linear scan where the first match wins; a sound not in the table keeps level 1.0.
float SoundLevel(int sound) {
  for (const SoundVolume& entry : kSoundVolumes)
    if (entry.sound == sound) return entry.volume;
  return 1.0f;
}

constexpr const char* kSpriteDefFile = "sprite.def";
constexpr const char* kQuestFile = "overworld1.quest";

// Where the overworld music loops back to, in frames of its file.
constexpr int kOverworldLoopStart = 7000;

}  // namespace

bool CTestApp::Initialize() {
  if (isServer)
    Logger().Log("CTestApp::Initialize: server, player \"%s\"", playerName);
  else
    Logger().Log("CTestApp::Initialize: client of %s, player \"%s\"", serverAddress, playerName);

  DeclareTestSettings();
  ReportSettingsProblems();
  if (!LoadSounds()) return false;

  // Counters and view state are reset here, so every start begins in the start room with no scroll
  // under way.
  nextUid = kFirstSpawnedUid;
  syncCount = 0;
  sendSchedule.Stop();
  roomX = kStartRoomX;
  roomY = kStartRoomY;
  scrollX = scrollY = 0.0f;
  scrolling = false;

  renderer = CreateRenderer<PraelRenderer>();
  renderer->SetWindowOptions(m_windowOptions);
  if (!renderer->Initialize(nullptr, GetVideoRes())) return FailStart("the game window did not open");
  renderer->SetEntityDropHandler(OnEntityDropped, this);
  renderer->SetRoomObjectsDrawer(DrawQuestObjects, this);
  renderer->SetDrawing(!Orvix::IsHeadless());
  // The quest loads before StartNetwork because CreateHero gives a hero the quest's kit only when
  // quest.IsLoaded().
  quest.Load(kQuestFile);
  LoadSprites();
  // Input must start before StartNetwork, since CreateHero passes GetInputHandler() to each hero
  // it makes.
  if (!StartInput()) return FailStart("the keyboard input did not start");

  // StartNetwork sets localHero. remoteName stays a placeholder until netAuthenticated replaces it
  // with the peer's printable name.
  localHero = remoteHero = nullptr;
  std::snprintf(remoteName, sizeof remoteName, "%s", "remote");
  if (!StartNetwork()) return false;
  // localHero exists only after StartNetwork, and every path of it that returns true creates one.
  renderer->SetLocalHero(localHero);
  ShowCaption();
  return StartQuest();
}

// Two windows of the game side by side are told apart by the player's name
// and part in the game.
void CTestApp::ShowCaption() {
  // "alone" covers the server that never listens, which is the one StartNetwork falls back to when
  // Connect fails.
  const bool alone = connection != nullptr && isServer && !connection->IsListening();
  const char* part = alone ? "alone" : isServer ? "host" : "client";
  // The 32 extra bytes hold the fixed text around the name; snprintf cuts anything longer.
  char caption[sizeof playerName + 32];
  if (playerName[0] != '\0')
    std::snprintf(caption, sizeof caption, "Prael - %s (%s)", playerName, part);
  else
    std::snprintf(caption, sizeof caption, "Prael (%s)", part);
  renderer->SetCaption(caption);
}

// Wraps a short reason in the full sentence shown to the player. A reason too long for the 256
// bytes is cut off.
bool CTestApp::FailStart(const char* reason) {
  char text[256];
  std::snprintf(text, sizeof text, "The game cannot start: %s. log.txt tells more.", reason);
  return FailStartWith(text);
}

// Returns false so that callers can end with `return FailStartWith(...)`. m_startFailed records
// that the start failed.
bool CTestApp::FailStartWith(const char* text) {
  m_startFailed = true;
  CriticalError("%s", text);
  return false;
}

// A SoundInit failure is only logged. Every sound is still tried, and only the first that fails is
// named; the music still starts and volumes are applied before that failure is reported.
bool CTestApp::LoadSounds() {
  if (!SoundInit()) Logger().Log("%s", GetSoundError());
  const char* firstFailed = nullptr;
  for (int index = 0; index < kGameSoundCount; ++index) {
    // LoadSound returns -1 for a file that did not load.
    if (LoadSound(kGameSoundFiles[index], GameSoundLoops(index)) == -1 && firstFailed == nullptr)
      firstFailed = kGameSoundFiles[index];
  }
  if (!SetSoundLoopPoints(kMusicOverworld, kOverworldLoopStart, 0)) Logger().Log("%s", GetSoundError());
  PlaySound(kMusicOverworld);
  ApplyVolumes();
  if (firstFailed == nullptr) return true;
  char reason[160];
  std::snprintf(reason, sizeof reason, "the sound file %s is missing or damaged", firstFailed);
  return FailStart(reason);
}

void CTestApp::ApplyVolumes() {
  // Both volumes become fractions of kMaxVolume, or 0 when muted. GameSoundLoops decides which of
  // the two a sound takes.
  const float full = static_cast<float>(GameSettings::kMaxVolume);
  const float music = m_settings.muted ? 0.0f : static_cast<float>(m_settings.musicVolume) / full;
  const float effects = m_settings.muted ? 0.0f : static_cast<float>(m_settings.effectsVolume) / full;
  for (int sound = 0; sound < kGameSoundCount; ++sound)
    SetSoundVolume(sound, SoundLevel(sound) * (GameSoundLoops(sound) ? music : effects));
}

// The game goes on without what sprite.def lacks; the log names it.
void CTestApp::LoadSprites() {
  // A missing sprite.def is only logged. Each expected name is then checked, so the log lists
  // every sprite the definitions lack.
  if (!renderer->LoadSpriteDef(kSpriteDefFile))
    Logger().Log("CTestApp::Initialize: %s is missing or damaged; sprites it does not declare are not drawn",
                 kSpriteDefFile);
  for (const char* name : kGameSpriteNames) {
    if (renderer->GetSpriteType(name) == nullptr)
      Logger().Log("CTestApp::Initialize: %s declares no sprite %s", kSpriteDefFile, name);
  }
}

// The keyboard, or the input script given on the command line.
bool CTestApp::StartInput() {
  // With no script, the SDL keyboard system starts. With a script, it becomes the input handler
  // and no keyboard system is started here.
  if (m_inputScript == nullptr) return InitInputSystem(Orvix::INPUT_SYSTEM_SDL);
  SetInputHandler(m_inputScript);
  m_inputScript = nullptr;  // the engine owns it now
  return true;
}

bool CTestApp::StartNetwork() {
  connection = OX_NEW NetConnection(NetConnection::kAccessPassword, playerName);
  // Callbacks are bound before Listen or Connect, so the handshake and the messages that follow
  // reach this app.
  connection->SetCallbacks(NetCallbacks::Bind<CTestApp, &CTestApp::netAuthenticated, &CTestApp::netRecvData,
                                              &CTestApp::netConnectionDropped>(this));
  if (isServer) {
    if (!connection->Listen(false, m_gamePort)) {
      isServer = false;
      // errno is saved before logging, since the logger's own library calls may overwrite it.
      const int error = errno;
      Logger().Log("CTestApp::StartNetwork: listening on TCP port %d failed: %s (errno %d)", m_gamePort,
                   std::strerror(error), error);
      char text[320];
      std::snprintf(text, sizeof text,
                    "The game cannot start: TCP port %d cannot be opened (%s). Another program, perhaps "
                    "another game, uses it: close that one, or start this game with another --port N (and "
                    "the client with the same --port).",
                    m_gamePort, std::strerror(error));
      return FailStartWith(text);
    }
    localHero = CreateHero("Aveth", Aveth::kServerHeroUid, Aveth::kStartTileX, Aveth::kStartTileY);
    StartDiscovery();
    return true;
  }
  if (connection->Connect(serverAddress, false, m_gamePort)) {
    localHero = CreateHero("Aveth2", Aveth::kClientHeroUid, kClientStartTileX, Aveth::kStartTileY);
    localHero->netUpdated = true;
    return true;
  }
  // Nobody to play with: this program runs the world itself, as a server that
  // does not listen.
  isServer = true;
  connection->PlayAlone();
  localHero = CreateHero("Aveth", Aveth::kServerHeroUid, Aveth::kStartTileX, Aveth::kStartTileY);
  // The failure to connect is shown both as a timed notice and as a message.
  Notify(NoticeList::kShowMs, "Could not reach %s", serverAddress);
  Message("Failed to connect to %s", serverAddress);
  return true;
}

// The uid is set before StartQuest and AddEntity. The tile is given afterwards through the
// EV_PLACE event, with column and row as 32-bit event parameters.
Aveth* CTestApp::CreateHero(const char* spriteName, uint32_t heroUid, int tileX, int tileY) {
  Aveth* hero = OX_NEW Aveth(playerName, GetInputHandler(), connection, spriteName);
  hero->SetUID(heroUid);
  if (quest.IsLoaded()) hero->StartQuest(quest.Kit());
  renderer->AddEntity(hero, false);
  EventParam column(static_cast<int32_t>(tileX));
  EventParam row(static_cast<int32_t>(tileY));
  hero->SendEvent(Aveth::EV_PLACE, &column, &row);
  return hero;
}
