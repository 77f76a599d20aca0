// CTestApp::Frame, the game's work in each frame before the renderer ticks and
// draws the world, and HandleInput, which turns keys into hero events.
#include <SDL/SDL_keysym.h>

#include "game/app/frameclock.h"
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/render/rendprael.h"
#include "game/sound/sound.h"
#include "game/sound/soundtable.h"
#include "orvix/core/logging.h"

void CTestApp::Frame() {
  ++m_framesRun;
  // What the last frame's tick pass left is what it drew (a headless game
  // ticks the same without drawing), at the last frame's game time.
  if (m_framesRun > 1) WriteTrace();
  // Game time as scripts count it: 0 in the first frame.
  m_frameSeconds = m_framesRun > 1 ? GetTimeKey() : 0.0;
  m_gameSeconds += m_frameSeconds;
  if (m_frameLimit > 0 && m_framesRun >= m_frameLimit) ForceShutdown();
  // Nothing walks the entity list here, so what ended in the last frame's
  // tick pass can go.
  ReleaseEndedEntities();
  WriteRequestedWorldDump();

  if (m_framesRun == 1) PlaySound(kMusicOverworld);
  if (connection != nullptr) {
    if (connection->IsAuthenticated()) NetworkTick();
    connection->Pump();
  }
  UpdateRejoin();
  AnswerDiscovery();
  UpdateNotices();
  // After the states of this frame have come, before the hero meets them.
  ShowReplicas();
  SteerRoute();
  HandleInput();
  // Alone, the open menu stops the world; with a peer it goes on.
  const bool paused = m_menu.IsOpen() && !IsShared();
  if (renderer != nullptr) renderer->SetWorldPaused(paused);
  if (!paused) {
    ScrollRooms();
    UpdateWorldList();
  }

  Orvix::IInputHandler* input = GetInputHandler();
  if (renderer != nullptr) renderer->RenderSprites(!scrolling);
  if (input != nullptr) input->DisableInput(scrolling);
  if (!scrolling && isServer && !paused) CheckRoomCleared();
  UpdatePrizes();
  UpdateEnding();
  if (!paused) UpdateQuestObjects();
  // A paused game's time is not the quest's.
  if (!paused) m_questState.questSeconds += GetTimeKey();
  // The view shows the local hero's room once a scroll has ended.
  if (!scrolling) m_questState.MarkRoomSeen(roomX, roomY);
  UpdateHudMap();
  if (localHero != nullptr) m_quest.SaveOnFind(*localHero, isServer);
  // On the frame clock a frame lasts a 60th of a second of game time
  // however long it took, so there is nothing to wait for, unless another
  // program plays along, or this one is trying to get back to one: the two
  // must still meet in real time.
  if (FrameClock::IsInstalled()) {
    FrameClock::Advance();
    if (connection != nullptr && (connection->IsConnected() || IsRejoining())) m_peerPacer.WaitForNextFrame();
  } else {
    m_pacer.WaitForNextFrame();
  }
}

// The peer's copy of the hero does the same; the position is not read there.
// An item use also says which item, after the position, where a peer that
// reads only the position never looks. A client's swing and item use also
// say how its player saw the world, so that the server judges them there
// (testapp_replicas.cpp).
void CTestApp::SendHeroAction(uint32_t messageType) {
  if (connection == nullptr || !connection->IsAuthenticated()) return;
  NetMessage message(messageType);
  const Vec2 at = localHero->GetPosition();
  message.stream.WriteValue(at.x);
  message.stream.WriteValue(at.y);
  if (messageType == MSG_USE_ITEM) message.stream.WriteValue(localHero->selectedItem);
  WriteSeenView(messageType, message.stream);
  connection->Send(message);
}

bool CTestApp::ActionWentDown(GameAction action) const {
  const KeyBindings& keys = m_settings.bindings;
  return m_presses.KeyWentDown(keys.Key(action)) || m_presses.ButtonWentDown(keys.Button(action));
}

// One walking direction at a time, in the order up, down, right, left; the
// actions run once per press. While the chat line or the menu is open the
// hero stands still; the press that closes either does not act again.
void CTestApp::HandleInput() {
  Orvix::IInputHandler* input = GetInputHandler();
  if (input == nullptr || localHero == nullptr) return;
  EventParam a(0);
  EventParam b(0);
  m_presses.Update(input);
  // The log window is the player's to ask for, whatever is on the screen: it
  // stays closed unless asked.
  if (m_presses.KeyWentDown(SDLK_F12)) {
    Orvix::COrvixLogger& logger = Orvix::CSingleton<Orvix::COrvixLogger>::Instance();
    if (logger.IsDebugWindowOpen())
      logger.CloseDebugWindow();
    else
      logger.OpenDebugWindow(nullptr);
  }
  if (HandleEndingKeys()) {
    localHero->SendEvent(Aveth::EV_STOP, &a, &b);
    return;
  }
  const bool alt = input->GetKeyState(SDLK_LALT) || input->GetKeyState(SDLK_RALT);
  // Alt with the chat key fills the screen rather than opening the line.
  const bool chatting = HandleChatKeys(input, !m_menu.IsOpen() && !alt);
  const bool inMenu = HandleMenuInput(!chatting);
  if (chatting || inMenu) {
    localHero->SendEvent(Aveth::EV_STOP, &a, &b);
    if (inMenu && ActionWentDown(GameAction::Fullscreen)) ToggleFullscreen();
    return;
  }
  if (ActionWentDown(GameAction::Fullscreen) || (alt && ActionWentDown(GameAction::Chat))) ToggleFullscreen();
  if (ActionWentDown(GameAction::Menu)) m_menu.Open();
  // The hero stands still while the player reads; the sword turns the page.
  if (m_textBox.IsOpen()) {
    localHero->SendEvent(Aveth::EV_STOP, &a, &b);
    if (ActionWentDown(GameAction::Sword)) {
      m_textBox.Next();
      PlaySound(kSoundText);
    }
    return;
  }
  const KeyBindings& keys = m_settings.bindings;
  int walk = Aveth::EV_STOP;
  if (keys.IsHeld(input, GameAction::WalkUp))
    walk = Aveth::EV_WALK_UP;
  else if (keys.IsHeld(input, GameAction::WalkDown))
    walk = Aveth::EV_WALK_DOWN;
  else if (keys.IsHeld(input, GameAction::WalkRight))
    walk = Aveth::EV_WALK_RIGHT;
  else if (keys.IsHeld(input, GameAction::WalkLeft))
    walk = Aveth::EV_WALK_LEFT;
  localHero->SendEvent(walk, &a, &b);
  // The stairs act only where the room's stairs lead somewhere; elsewhere
  // they would leave the hero in a field of walls.
  if (keys.IsHeld(input, GameAction::Stairs) && localHero->StairsDestination(nullptr))
    localHero->SendEvent(Aveth::EV_STAIRS_DOWN, &a, &b);
  if (ActionWentDown(GameAction::Sword) && !UseQuestObject()) {
    localHero->SendEvent(Aveth::EV_ATTACK, &a, &b);
    SendHeroAction(MSG_ATTACK);
  }
  if (ActionWentDown(GameAction::Item)) {
    localHero->SendEvent(Aveth::EV_USE_ITEM, &a, &b);
    SendHeroAction(MSG_USE_ITEM);
  }
  if (ActionWentDown(GameAction::NextItem)) localHero->SendEvent(Aveth::EV_NEXT_ITEM, &a, &b);
}
