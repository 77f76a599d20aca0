// CTestApp: the game's application object. The engine calls Initialize once,
// Frame once a frame (then the game renderer's StepFrame, which ticks and
// draws the world and calls DrawOverlay), OnGameEvent when a staircase moved
// the local hero into another room, and Shutdown once at the end.
//
// The application owns the game renderer (through the engine, which destroys
// it after Shutdown), the two heroes, the network connection and the view:
// which room is shown and the scroll between rooms. It also releases every
// world entity that has ended (see game/entity.h).
//
// Units: testapp.cpp (set-up choices, options, shutdown), testapp_init.cpp
// (Initialize), testapp_frame.cpp (Frame and HandleInput), testapp_rooms.cpp
// (ScrollRooms, OnGameEvent, CheckRoomCleared), testapp_overlay.cpp (the HUD
// values), testapp_world.cpp (heroes, ended entities, the world dump),
// testapp_spawn.cpp (the entity registry: Spawn, PopulateRoom,
// PickFreeTile), testapp_net.cpp (the connection's callbacks and the receive
// dispatch), testapp_netrecv.cpp (what each received game message does),
// testapp_netsend.cpp (the network tick: hero and entity states),
// testapp_networld.cpp (the server's choice of what to broadcast or cull),
// testapp_quest.cpp (the quest slot: its save in and out) and
// testapp_replicas.cpp (replicas drawn a little in the past, the server's
// history for judging a client's swing, --trace).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/app/chatline.h"
#include "game/app/endingscreen.h"
#include "game/app/framepacer.h"
#include "game/app/frameschedule.h"
#include "game/app/gamesettings.h"
#include "game/app/keypresses.h"
#include "game/app/noticelist.h"
#include "game/app/pausemenu.h"
#include "game/app/textbox.h"
#include "game/save/questkeeper.h"
#include "game/world/questbook.h"
#include "game/world/questmap.h"
#include "game/world/queststate.h"
#include "game/world/replicaclock.h"
#include "game/world/seenview.h"
#include "orvix/core/orvix.h"
#include "orvix/render/renderer.h"

namespace Orvix {
class InputScript;
}
class Aveth;
class DiscoveryResponder;
class RouteInput;
class Entity;
class NetConnection;
class NetStream;
struct NetMessage;
class PraelRenderer;
struct RoomRecord;
struct Vec2;

class CTestApp : public Orvix::COrvixApp {
 public:
  static constexpr int kStartRoomX = 7;
  static constexpr int kStartRoomY = 7;
  static constexpr int kFirstSpawnedUid = 10;
  static constexpr int kClientStartTileX = 118;  // beside the server's hero

  CTestApp();
  ~CTestApp();

  void Frame() override;
  void DrawOverlay() override;
  int OnGameEvent(int code, int argument) override;

  // ----- the set-up choice; the texts are copied and cut to fit
  void SetServer(bool server) { isServer = server; }
  void SetServerAddress(const char* address);
  void SetPlayerName(const char* name);
  bool IsServer() const { return isServer; }
  const char* GetServerAddress() const { return serverAddress; }
  const char* GetPlayerName() const { return playerName; }

  // ----- options for scripted and headless play
  // Ends the game after this many frames, as closing the window would; 0
  // runs until the window closes.
  void SetFrameLimit(long frames) { m_frameLimit = frames; }
  long GetFramesRun() const { return m_framesRun; }
  // True when Initialize gave up (a data file missing or damaged, the port
  // taken): the game ended without a frame.
  bool StartFailed() const { return m_startFailed; }
  // Drives the local hero from a script of key presses instead of the
  // keyboard; the application owns the script from now on. Null keeps the
  // keyboard.
  void SetInputScript(Orvix::InputScript* script);
  // The same with a route (routeinput.h) that the game shows the hero to
  // every frame.
  void SetRoute(RouteInput* route);
  // Writes the entity list to this file when the game ends, and whenever the
  // process receives SIGUSR1; null writes none.
  void SetWorldDumpPath(const char* path);
  void SetFrameWait(FramePacer::Wait wait) { m_pacer.SetWait(wait); }
  // The game always plays on TCP port 3203; tests that run several games side
  // by side give each its own (0 lets the system choose a free one).
  void SetGamePort(uint16_t port) { m_gamePort = port; }
  // Writes the drawn places of the replicas to this file every frame (see
  // testapp_replicas.cpp); null writes none.
  void SetTracePath(const char* path) { m_tracePath = path; }
  // How the window shows the game; read when the renderer starts.
  void SetWindowOptions(const Orvix::WindowOptions& options) { m_windowOptions = options; }
  // The player's keys, buttons and volumes (and what the settings file
  // remembers besides); the menu changes them while the game runs.
  void SetSettings(const GameSettings& settings) { m_settings = settings; }
  const GameSettings& GetSettings() const { return m_settings; }
  const PauseMenu& GetMenu() const { return m_menu; }
  // Another player's hero is in the game: the world does not stop for the
  // menu.
  bool IsShared() const;

  // ----- frame steps, public for the tests that drive them one by one
  void HandleInput();
  // The menu's part of the frame's input (testapp_menu.cpp): every key and
  // pad button that went down goes to the menu while it is open; M mutes.
  // Nothing is taken while `keysFree` is false (the chat line has them).
  // True when the menu is open and took the frame's input.
  bool HandleMenuInput(bool keysFree);
  void ScrollRooms();
  void CheckRoomCleared();
  // Server, once a frame: once the treasure is taken, the ending for both.
  void UpdateEnding();
  const EndingScreen& GetEnding() const { return m_ending; }
  // Server, once a frame: the prizes of watched rooms cleared with a hero
  // in them appear; a joined client hears of those that appeared before.
  void UpdatePrizes();
  // At a quest's start: chests and people block heroes, done objects leave
  // their mark on the map (an opened barrier shows its ground).
  void PrepareQuestObjects();
  // The local hero's sword key: true when it opened a chest or read a sign
  // or a person instead of swinging.
  bool UseQuestObject();
  // Once a frame: the server's decisions for both heroes (finds and wares
  // touched, barriers walked into) and its news to the client; each
  // program's word on a ware its hero cannot pay for.
  void UpdateQuestObjects();
  // Takes an entity that has left the world list: freed at the next safe
  // point when the world owns it, left to its owner otherwise.
  void RetireEntity(Entity* entity);
  // Writes the world dump when SIGUSR1 asked for one since the last call.
  void WriteRequestedWorldDump();
  // Frees the world entities that ended since the last call.
  void ReleaseEndedEntities();
  // Writes one line per entity of the world list, then one per quest object
  // ("quest=INDEX kind=chest room=X,Y cell=C,R done=0|1"); false when the
  // file cannot be written.
  bool DumpWorld(const char* path) const;

  // ----- the connection's callbacks
  void netAuthenticated(const char* peerName);
  void netRecvData(NetMessage* message);
  void netConnectionDropped();

  // ----- the replication of the world, run from Frame
  // On the frames' schedule, 60 times a second at most: the local hero's
  // state, and on the server the states of the entities UpdateWorldList chose.
  void NetworkTick();
  void SendPlayerState();
  void SendFullState();
  // Once a frame: on the server, culls entities in rooms no hero is in and
  // chooses half of those in the client's room for the next broadcast (the
  // other half after each broadcast sent); on a client, drops the entities
  // that have ended.
  void UpdateWorldList();

  // ----- replicas in the past and hits as seen (testapp_replicas.cpp)
  // A new peer counts its ticks from 0: forgets the clock and every track.
  void ForgetReplicaTimes();
  // The peer's message 0 opened its next tick.
  void NotePeerTick();
  // A client's replica has just read a state of the peer's current tick.
  void AddReplicaState(Entity* replica);
  // Client, once a frame after the pump: places the replicas at the display
  // tick.
  void ShowReplicas();
  // Client: the local hero has come into room (x, y), whose replicas the
  // server has sent no state of while it was away.
  void AwaitReplicasOfRoom(int x, int y);
  // Server, each network tick: every monster's place at this tick.
  void RecordHitHistory();
  // Server: how the client saw the world when its swing (message 7) or its
  // item use (message 13) was made; an older peer's message says nothing
  // and is judged against the present.
  void NoteSwingView(NetStream& payload);
  void NoteItemView(NetStream& payload);
  const ReplicaClock& GetReplicaClock() const { return m_replicaClock; }

  // ----- the entity registry (testapp_spawn.cpp)
  // Creates an entity of type `typeId` (game/entitytypes.h), adds it at the
  // front of the world list and places it on `tile` (tile units). A negative
  // uid takes the next one from nextUid (the server's way); a client passes
  // the uid its server sent. The server tells a connected peer with message
  // 3. Null, with nothing added or sent, for the reserved type 50 or a type
  // whose class is missing. `flag` is carried for the callers and not used.
  Entity* Spawn(int typeId, const Vec2* tile, bool flag, int32_t uid);
  // Fills room (roomColumn, roomRow) with the monsters its spawn counts ask
  // for and the push blocks of its second tile layer; nothing when the other
  // hero already stands in it (fromPeer: the client's hero entered it).
  void PopulateRoom(int roomColumn, int roomRow, bool fromPeer);
  // A random tile of the room's inner 12 x 7 on which a monster may stand;
  // false when there is none.
  bool PickFreeTile(Vec2* result, int roomColumn, int roomRow);

  // ----- what the players are told (testapp_notices.cpp)
  // Shows a line on screen for a few seconds (NoticeList::kShowMs unless
  // showMs says otherwise) and writes nothing to the log.
  void Notify(uint32_t showMs, const char* format, ...) __attribute__((format(printf, 3, 4)));
  const NoticeList& GetNotices() const { return m_notices; }
  const TextBox& GetTextBox() const { return m_textBox; }
  // Once a frame: lets old notices go and logs the round trip once a minute.
  void UpdateNotices();
  // The quest slot the game keeps its progress in; choose it before Launch.
  QuestKeeper& GetQuestKeeper() { return m_quest; }
  // How far the quest has come: objects done, rooms seen, the ending's
  // figures. Reset when a quest starts (a continued one takes its save's).
  QuestState& GetQuestState() { return m_questState; }
  const QuestState& GetQuestState() const { return m_questState; }

  Aveth* GetLocalHero() const { return localHero; }
  Aveth* GetRemoteHero() const { return remoteHero; }
  NetConnection* GetConnection() const { return connection; }
  int GetRoomX() const { return roomX; }
  int GetRoomY() const { return roomY; }
  bool IsScrolling() const { return scrolling; }
  bool IsReading() const { return m_textBox.IsOpen(); }

 protected:
  bool Initialize() override;
  bool Shutdown() override;

 private:
  // testapp_route.cpp: shows the route the hero, before the keys are read.
  void SteerRoute();
  // testapp_init.cpp
  // Shows why start-up cannot go on (a message box, or standard error where
  // there is no display) and returns false for Initialize to return.
  bool FailStart(const char* reason);
  // The same with the whole text given, for a reason that says all there is.
  bool FailStartWith(const char* text);
  bool LoadSounds();
  void LoadSprites();
  bool StartInput();
  bool StartNetwork();
  void ShowCaption();
  Aveth* CreateHero(const char* spriteName, uint32_t heroUid, int tileX, int tileY);
  // testapp_quest.cpp
  // Takes the slot's save into the world and the local hero; false when
  // the slot cannot be played here.
  bool StartQuest();
  void SaveQuest(const char* why);
  // Tells the player, on screen and in the log, what was wrong with the
  // slot's save.
  void TellQuestStart(SlotStart start, const char* message);
  // A damaged or missing save's good backup: the player takes it or starts
  // anew. Returns how the quest then started; `message` is rewritten.
  SlotStart AnswerBackupOffer(int slot, char* message, size_t messageSize);
  // Server: tells a client that has just joined of the doors opened before.
  void SendOpenedDoors();
  // testapp_questobjects.cpp
  void ShowQuestObjectDone(size_t index);
  // This program decides what the heroes open, take and buy (the server);
  // a client of a server that tells it (message 18).
  bool DecidesQuestObjects() const;
  bool QuestObjectsFromServer() const;
  // Server: the client's hero attacked; true when it opened the chest it
  // faces instead of swinging.
  bool OpenChestForPeer();
  void TakeQuestObjects(Aveth* hero);
  void TellWarePrice();
  // Server: the object is done by this hero; the client hears of it.
  void FinishQuestObject(size_t index, Aveth* hero);
  void SendQuestObject(size_t index, uint8_t finder);
  void GiveQuestFind(size_t index, Aveth* hero);
  // testapp_hudmap.cpp
  void BuildHudMap();
  void UpdateHudMap();
  void ReceiveRoomsSeen(NetStream& payload);
  void DrawHudMap();
  // testapp_questdraw.cpp
  static void DrawQuestObjects(void* context);
  void DrawRoomQuestObjects();
  void DrawTextBox();
  // testapp_world.cpp
  static void OnEntityDropped(Entity* entity, void* context);
  void ReleaseWorld();
  void RetireRemoteHero();
  // testapp_spawn.cpp
  static int RollSpawnCount(int minimum, int maximum);
  void SpawnMonsters(const RoomRecord& record, int roomColumn, int roomRow);
  void SpawnPushBlocks(int roomColumn, int roomRow);
  void SpawnGuardians(int roomColumn, int roomRow);
  // testapp_rooms.cpp
  // The room a hero at `position` stands in, as the view reckons it: the
  // tile of its centre, counted in whole rooms.
  static Vec2 ViewRoomOf(Vec2 position);
  void StartScroll(int stepX, int stepY, int pushDirection);
  void AdvanceScroll();
  void ReturnFromExitRoom();
  // Client: tells the server which room the view shows now.
  void SendEnterRoom();
  // testapp_overlay.cpp
  Aveth* FindShownHero() const;
  void DrawHud(const Aveth& hero);
  void DrawHearts(const Aveth& hero);
  void DrawCounter(int x, int y, int value);
  // testapp_notices.cpp
  void DrawNotices();
  void DrawLinkStatus();
  // testapp_questend.cpp
  // Game events of the heroes: a fall (counted by the server), the local
  // hero standing up (the player is told what it cost).
  void HearHeroEvent(int code, int argument);
  // Server: a monster (a guardian too) that died is counted.
  void NoteEntityEnded(const Entity& entity);
  // The end of a scroll from a room of area `fromArea` (QuestBook::AreaOf).
  void NoteRoomEntered(int fromArea);
  bool HasHiddenPrize(int roomColumn, int roomRow) const;
  // Server, from PopulateRoom: the room's prizes appear once it is cleared.
  void WatchPrizes(int roomColumn, int roomRow);
  bool MonsterLeftIn(int roomColumn, int roomRow) const;
  void ShowPrizes(int roomColumn, int roomRow);
  void ShowPrize(size_t index);
  void SendPrizeShown(size_t index);
  void ReceiveQuestEnd(NetStream& payload);
  // testapp_ending.cpp
  void ShowEnding(const EndingFigures& figures);
  void ReceiveEnding(NetStream& payload);
  // True while the ending is shown: its keys close it, the hero stands.
  bool HandleEndingKeys();
  void DrawEnding();
  // testapp_netsend.cpp
  // Writes the entity's common record (or, `whole`, its whole state) as the
  // peer is to read it: with a type the peer knows (TypeIdForPeer).
  bool WriteStateForPeer(Entity& entity, NetStream& stream, bool whole) const;
  // testapp_net.cpp
  bool AcceptedFromClient(NetMessage& message);
  // Server: tells a client that has just joined of every entity spawned
  // before it came, as Spawn tells it of those spawned later.
  void SendExistingEntities();
  // testapp_discovery.cpp
  void StartDiscovery();
  void StopDiscovery();
  // Once a frame on a listening server: answers the requests that came.
  void AnswerDiscovery();
  // testapp_chat.cpp
  // Turns key presses into the chat line's edits; true while the line has
  // the keys (it is open, or closed in this frame). `mayOpen`: the chat key
  // may open the line in this frame.
  bool HandleChatKeys(Orvix::IInputHandler* input, bool mayOpen);
  void SendChat(const char* text);
  void DrawChatLine();
  // testapp_rejoin.cpp
  // A client whose server is gone runs the world from now on.
  void PlayOnAlone();
  void StartRejoining();
  void StopRejoining();
  bool IsRejoining() const;
  // Once a frame: the next attempt to join the lost server again, if due.
  void UpdateRejoin();
  // Back in after a lost connection: the server's world replaces ours.
  void RejoinWorld();
  // testapp_netrecv.cpp: one receiver per game message
  void ReceivePlayerState(NetStream& payload);
  void ReceiveEnterRoom(NetStream& payload);
  void ReceiveStateUpdate(NetStream& payload);
  void ReceiveSpawn(NetStream& payload);
  void ReceiveCull(NetStream& payload);
  void ReceiveChat(NetStream& payload);
  void ReceiveHit(NetStream& payload);
  void ReceiveRemoteHeroAction(int heroEvent);
  void ReceiveItemUse(NetStream& payload);
  void ReceiveDeath(NetStream& payload);
  void ReceiveEnemyEvent(NetStream& payload);
  void ReceiveDoor(NetStream& payload);
  void ReceivePickup(NetStream& payload);
  void ReceivePush(NetStream& payload);
  void ReceiveQuestObject(NetStream& payload);
  // The entity a message names: uids 0 and 1 are the heroes' (a hero's
  // swords carry no uid of their own), any other is looked up in the world.
  Entity* FindNetEntity(uint32_t uid) const;
  // testapp_networld.cpp
  // Takes a culled entity out of the world and tells the client to do so.
  void CullEntity(Entity* entity);
  // testapp_frame.cpp
  // True in the frame in which the action's key or pad button goes down.
  bool ActionWentDown(GameAction action) const;
  void SendHeroAction(uint32_t messageType);
  // testapp_replicas.cpp
  // A client's swing or item use: how its player sees the world, after the
  // message's own fields, to a server that reads it.
  void WriteSeenView(uint32_t messageType, NetStream& stream);
  void WriteTrace();
  void CloseTrace();
  // testapp_menu.cpp
  void RunMenuCommand(MenuCommand command);
  void ToggleFullscreen();
  // The music's and effects' volumes (and the mute) on every sound.
  void ApplyVolumes();
  // Something the settings file keeps has changed: it is written at once.
  void SettingsChanged();

 public:
  // ----- the application's fields, as the world and the tests read them
  PraelRenderer* renderer = nullptr;  // the engine owns it (destroyed after Shutdown)
  Aveth* localHero = nullptr;         // owned
  Aveth* remoteHero = nullptr;        // owned; null until a peer authenticates
  bool isServer = false;              // also set when a client cannot reach its server
  char serverAddress[24] = {};
  int32_t roomX = kStartRoomX;  // the room shown
  int32_t roomY = kStartRoomY;
  bool scrolling = false;  // a room-to-room scroll is running
  float scrollX = 0.0f;    // scroll offsets in rooms, from -1 or 1 toward 0
  float scrollY = 0.0f;
  char playerName[64] = {};
  char remoteName[64] = "remote";       // the peer's name from the handshake
  NetConnection* connection = nullptr;  // owned
  FrameSchedule sendSchedule;           // the network tick's; starts with the first tick
  int32_t nextUid = kFirstSpawnedUid;
  int32_t syncCount = 0;
  bool syncParity = false;  // which half of the client's room the next broadcast sends
  QuestBook quest;          // "overworld1.quest": empty when the world has none

 private:
  long m_frameLimit = 0;
  long m_framesRun = 0;
  bool m_startFailed = false;
  Orvix::IInputHandler* m_inputScript = nullptr;  // owned until Initialize hands it to the engine
  RouteInput* m_route = nullptr;                  // the same route, when the script is one
  bool m_scripted = false;                        // the local hero follows a script, not the keyboard
  const char* m_worldDumpPath = nullptr;          // borrowed: the command line's
  FramePacer m_pacer;
  FramePacer m_peerPacer = FramePacer::OnWallClock();  // a repeatable game's, while a peer plays along
  uint16_t m_gamePort = 3203;
  Orvix::WindowOptions m_windowOptions;
  GameSettings m_settings;
  PauseMenu m_menu;
  KeyPresses m_presses;                  // this frame's
  std::vector<Entity*> m_endedEntities;  // left the world, freed at the next safe point
  std::vector<Aveth*> m_retiredHeroes;   // remote heroes whose player left
  bool m_scrollEndedThisFrame = false;
  NoticeList m_notices;
  uint32_t m_lastRoundTripLogMs = 0;
  DiscoveryResponder* m_discovery = nullptr;  // owned; null unless a listening server
  ChatLine m_chat;
  ChatFloodGate m_chatFlood;
  uint32_t m_rejoinUntilMs = 0;  // 0 while not trying to join a lost server again
  uint32_t m_nextRejoinMs = 0;
  QuestKeeper m_quest;
  QuestState m_questState;
  double m_gameSeconds = 0.0;         // the sum of the frame times, 0 in the first frame
  double m_frameSeconds = 0.0;        // this frame's time
  ReplicaClock m_replicaClock;        // the peer's ticks as they arrive
  uint32_t m_ticksSent = 0;           // message 0s sent to this peer: our tick count
  const char* m_tracePath = nullptr;  // borrowed: the command line's
  FILE* m_trace = nullptr;            // owned, open while tracing
  struct PrizeRoom {
    int column, row;
  };
  std::vector<PrizeRoom> m_prizeRooms;  // server: populated rooms whose prizes wait for them to be cleared
  bool m_shownPrizesSent = false;       // server: its client heard of the prizes that appeared before it came
  int m_scrollFromArea = QuestBook::kAreaOverworld;  // the area of the room a scroll leaves
  EndingScreen m_ending;
  bool m_questObjectsSent = false;  // the server told its client of the objects done before it came
  int m_warePriceTold = -1;         // the ware whose price the player was told, while touched
  TextBox m_textBox;                // what a sign or a person says, page by page
  QuestMap m_hudMap;                // the rooms the HUD's map panel lays out
  bool m_roomsSeenSent = false;     // the server told its client of the host's rooms seen
};
