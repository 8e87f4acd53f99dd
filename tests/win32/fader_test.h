#pragma once

// The end fade's sessions work against stand-in sessions: what the fader does with the
// volumes of the player's sessions (which Wine cannot list) and of no others.
void testAudioSessionFader();
