/*
 * Waits for one answer signal of the store, copies out the value with the matching request number,
 * and disconnects before the captured locals end.
 */
#pragma once

#include "signalwait.h"

template <typename T>
bool awaitAnswer(PlayerStore& store, void (PlayerStore::*signal)(quint64, const T&), quint64 request, T* out)
{
    bool got = false;
    const QMetaObject::Connection c = QObject::connect(&store, signal, [&](quint64 r, const T& value) {
        if (r == request) {
            *out = value;
            got = true;
        }
    });
    waitUntil([&] { return got; }, 15000);
    QObject::disconnect(c);
    return got;
}
