// What the world map tells of whole rooms, for plans of the world such as the
// HUD's map: whether the map fills a room at all, and where its stairs lead.
#pragma once

class PraelRenderer;

// The world map fills room (roomX, roomY): its tiles are not all one, as the
// rock around the world is.
bool IsFilledRoom(const PraelRenderer& world, int roomX, int roomY);
// Room (roomX, roomY) has stairs and they lead into room (*toX, *toY) (the
// room record's start cell is a map cell); false without a record or stairs.
bool StairsLeadTo(PraelRenderer& world, int roomX, int roomY, int* toX, int* toY);
