// Steps frames until the backup worker is done, as frames go on while it copies and lists on the desktop.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "library/AutoBackup.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"

namespace vendrel::testing {

inline void finishBackups(Harness& app) {
    const AutoBackup* backup = app.find("Canvas/Panels/Panel folders/Panel backups").get<AutoBackup>();
    ASSERT_NE(backup, nullptr);
    app.step();
    for (int i = 0; i < 5000 && backup->busy(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        app.step();
    }
    ASSERT_FALSE(backup->busy());
}

} // namespace vendrel::testing
