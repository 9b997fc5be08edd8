#pragma once

#include <QString>

namespace brindle::qt {

// Where this user's program sockets live when the desktop gives no runtime folder: the folder
// "brindle-<uid>" in `tempFolder`, made with mode 0700 when it is not there. It is used only
// while it is a real folder (no link) owned by this user that nobody else may enter; a folder
// another user made first under that name, or one others may enter, is refused with the reason.
struct SocketFolder {
    QString Path;     // empty when refused
    QString Problem;  // why it was refused
};
SocketFolder PrivateSocketFolder(const QString& tempFolder);

}  // namespace brindle::qt
