// Message 6, the hit report: whoever hurts an entity tells the peer its new
// health, flash time and knock-back.
//
// Payload, little-endian: uid u32 | x f32 | y f32 | health f32 |
// flash time f32 | direction i32 | push distance i32 (28 bytes).
#pragma once

class Entity;
class NetConnection;
struct SeenView;

// Sends the report for `target` as it is now; nothing without a peer.
void SendHitReport(NetConnection* net, Entity* target, int direction, int pushDistance);

// The server's log line for a hit judged where a client saw `target` (none
// for a hit judged where the target is, as a hero always is): the
// weapon's name, the tick the client drew, how far back, the place judged
// and the frame of the weapon's swing or flight (1 in the first), which a
// client's trace of that frame can be compared with.
void LogHitAsSeen(const char* weapon, const SeenView& view, const Entity& target, int frame);
