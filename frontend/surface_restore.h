// Restoring DirectDraw surfaces after a mode switch or a locked screen took their memory.
#pragma once

// Restores every surface of the list that exists and reports itself lost (IsLost() == lostCode);
// returns how many it restored. A template so that tests can hand it surfaces of their own.
template <typename Surface, typename Code>
int restoreSurfacesThatAreLost(Surface* const* surfaces, int count, Code lostCode)
{
    int restored = 0;
    for (int i = 0; i < count; ++i) {
        Surface* surface = surfaces[i];
        if (surface && surface->IsLost() == lostCode) {
            surface->Restore();
            ++restored;
        }
    }
    return restored;
}
