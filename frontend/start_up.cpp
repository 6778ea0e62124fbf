// The end of start-up and the settings an emergency exit stores.
#include "frontend/start_up.h"

#include "frontend/key_maps.h"
#include "frontend/settings.h"
#include "machine/io.h"

uint32_t iniKeyMapsLive = 0;

void makeIniKeyMapsLive()
{
    applyIniKeyMaps();
    iniKeyMapsLive = 1;
}

void storeSettingsBeforeEmergencyExit()
{
    // storeSettings copies the live maps into the file's records: before start-up made the
    // loaded maps live, make them live first, so that what is written is what was read.
    if (!iniKeyMapsLive) makeIniKeyMapsLive();
    runSettings.screenMode = 1;
    storeSettings();
}
