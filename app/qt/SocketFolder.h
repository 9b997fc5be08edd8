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

// Whether `folder` is a runtime folder this user may trust: a folder owned by this user with
// mode 0700, as the desktop's base-directory convention asks of XDG_RUNTIME_DIR.
bool IsOwnRuntimeFolder(const QString& folder);

// Where this user's program sockets live, the same for every start of the same user: the
// runtime folder `runtime` when it can be trusted (IsOwnRuntimeFolder), else the private folder
// in `tempFolder`, else, when someone else took that name first, the private folder in
// `cacheFolder` (made, with mode 0700, when missing). Refused, with every reason, when none will
// do.
SocketFolder SocketFolderFor(const QString& runtime, const QString& tempFolder,
                             const QString& cacheFolder);

}  // namespace brindle::qt
