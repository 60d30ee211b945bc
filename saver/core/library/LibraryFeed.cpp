#include "saver/core/library/LibraryFeed.h"

#include "saver/core/library/LibraryWork.h"

namespace dalvane::core {

LibraryFeed::LibraryFeed(LibrarySettings settings, LibraryServices services)
    : m_folder(settings.folder), m_work(std::make_shared<LibraryWork>(std::move(settings), std::move(services))) {}

LibraryFeed::~LibraryFeed() {
  m_work->Stop();
  // Joined only once they have said they are done, so the join cannot wait
  // on the file system; otherwise they finish alone, holding the work.
  const bool ended = m_work->WaitForWorkers(kWorkerGrace);
  for (std::thread* worker : {&m_scanner, &m_decoder}) {
    if (!worker->joinable()) continue;
    if (ended) {
      worker->join();
    } else {
      worker->detach();
    }
  }
  m_work->SaveAtEnd();
}

void LibraryFeed::Prepare(fx::Size area) {
  m_work->AddConsumer(area);
  if (m_scanner.joinable()) return;
  m_work->WorkersStarting(2);
  m_scanner = std::thread([work = m_work] { work->RunScanner(); });
  m_decoder = std::thread([work = m_work] { work->RunDecoder(); });
}

FeedFrame LibraryFeed::TakeNext(fx::Size area) { return m_work->TakeNext(area); }

void LibraryFeed::Release(fx::Size area) { m_work->Release(area); }

bool LibraryFeed::WaitUntilReady(fx::Size area, std::chrono::milliseconds limit) {
  return m_work->WaitUntilReady(area, limit);
}

}  // namespace dalvane::core
