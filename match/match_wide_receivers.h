#pragma once
// The receivers every character's view carries for the match-wide calls:
// the room clock, the treasure zombie clock, the two team scores, the
// master's air drops and chicken boxes, and the ship's boarding. They act
// on match-wide state, whichever character the call came through. Only the
// master's calls reach them (the view drops the others), except a boarding
// claim, which goes to the master.

class NetworkView;

class MatchWideReceivers {
public:
    static void Register(NetworkView& view);
};
