/*
 * Runs one Asio context on one thread, with a work guard that keeps `run` from returning while
 * nothing is queued.
 */
#include "engine/network/sockets/io_thread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

namespace kvr::engine {

namespace asio = boost::asio;

struct IoThread::KeepRunning {
    asio::executor_work_guard<asio::io_context::executor_type> guard;
};

IoThread::IoThread()
    : context(std::make_shared<asio::io_context>()),
      keepRunning(new KeepRunning{asio::make_work_guard(*context)}),
      thread([context = context] { context->run(); }) {}

IoThread::~IoThread() {
    // Must precede the join, or `run` would never return. A detached thread still owns the context
    // through its lambda.
    keepRunning.reset();
    if (IsCurrent())
        thread.detach();
    else
        thread.join();
}

void IoThread::Post(std::function<void()> work) {
    asio::post(*context, std::move(work));
}

}  // namespace kvr::engine
