#pragma once

#include <cstdint>

// One admin logged in to the server plugin.
struct AdminSlot
{
    bool inUse = false;
    char name[256] = {};
    bool flag = false; // carried by the admin update; nothing shows it
    char status[256] = {};
    int32_t index = -1; // the slot number once the session has been reset

    void clear(int slot)
    {
        inUse = false;
        name[0] = '\0';
        flag = false;
        status[0] = '\0';
        index = slot;
    }
};
