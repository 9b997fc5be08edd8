#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace brindle {
struct Program;
class MoviePlayer;
}  // namespace brindle

namespace brindle::qt {

// A handler of the behaviour, run as one event of the program.
using Handler = std::function<void(Program&)>;
// Makes the real player of a window (the video area becomes a child of `parent`).
using PlayerFactory = std::function<std::unique_ptr<MoviePlayer>(QWidget* parent)>;

// What a form window needs of the program that runs it.
class FormHost {
  public:
    virtual ~FormHost() = default;
    // Runs `handler` as one event, then refreshes every window from its model.
    virtual void Dispatch(const Handler& handler) = 0;
    virtual Program& program() = 0;
    // The real player for a window's video area; null when the program runs without players.
    virtual std::unique_ptr<MoviePlayer> MakePlayer(QWidget* window) = 0;
};

}  // namespace brindle::qt
