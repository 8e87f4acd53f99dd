#pragma once

// For the backends' services that wait on other programs: the answer, got through the
// window's way to wait.

#include "platform/window_host.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace velquist {

// What `call` answers, run through `waiting` (see Waiting), or directly when there is none;
// `nothing` when the wait ended first. The call keeps its answer itself, so that one that
// answers late writes where nobody reads any more.
template <class Result, class Call>
Result awaitAnswer(Waiting* waiting, Result nothing, Call call) {
    if (waiting == nullptr) {
        return call();
    }
    struct Answer {
        std::mutex lock;
        std::optional<Result> value;
    };
    const auto answer = std::make_shared<Answer>();
    const bool ended = waiting->await([answer, call = std::move(call)]() mutable {
        Result value = call();
        const std::lock_guard<std::mutex> hold(answer->lock);
        answer->value = std::move(value);
    });
    const std::lock_guard<std::mutex> hold(answer->lock);
    return ended && answer->value ? std::move(*answer->value) : std::move(nothing);
}

} // namespace velquist
