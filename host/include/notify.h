// Broadcast notifications: functions that any module registers for a code and that the host calls
// with the code and its own argument (the node, for node codes) when the event happens.
// A callback may unregister itself, or others, while it is called.
#pragma once

#include "hostapi.h"

constexpr int NOTIFY_SELECTIONSET_CHANGED = 0x0C;
constexpr int NOTIFY_NODE_RENAMED = 0x10;
constexpr int NOTIFY_SCENE_PRE_DELETED_NODE = 0x12;
constexpr int NOTIFY_SYSTEM_POST_RESET = 0x03;
constexpr int NOTIFY_FILE_PRE_SAVE = 0x06;
constexpr int NOTIFY_FILE_POST_OPEN = 0x05;
constexpr int NOTIFY_SCENE_ADDED_NODE = 0x13;

typedef void (*NotifyFunction)(void* param, int code, void* callParam);

HOST_API int RegisterNotification(NotifyFunction fn, void* param, int code);
HOST_API int UnRegisterNotification(NotifyFunction fn, void* param, int code);
HOST_API void BroadcastNotification(int code, void* callParam = nullptr);
