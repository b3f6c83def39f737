// Box2D times every world step, every island it solves and every time-of-impact pass with b2Timer,
// only to fill the b2Profile that b2World::GetProfile hands out. Nothing here reads that profile,
// and on Linux each b2Timer read is a gettimeofday call: about a sixth of a headless frame went to
// them. These definitions take the place of the library's: libbox2d calls the three members through
// its procedure linkage table, so the program's own definitions win at load time, and a step reads
// no clock. The profile then reads zero throughout.
//
// b2Timer's layout comes from the installed header, so the members written here are the library's
// own; a build of Box2D that binds its calls internally (-Bsymbolic) keeps its timers, which only
// costs the time again.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() {
    Reset();
}

void b2Timer::Reset() {
#if defined(__linux__) || defined(__APPLE__)
    m_start_sec = 0;
    m_start_usec = 0;
#endif
}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
