// The playback event queue: a ring of nodes that grows by blocks of ten
// instead of overtaking the reader, and a pollable semaphore whose
// descriptor is readable exactly while events are pending.
#include "movie/api/MVevents.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVeventQueue.h"
#include "movie/internal/MVplayback.h"

namespace {

constexpr int blockSize = 10;

struct Node {
    MVevent record{};
    Node* next = nullptr;
};

// total - free is the number of unread events. The two counters are atomic because mvPendingEvents
// reads them without the lock, while the nodes and the read and write pointers are used under it.
struct Queue {
    std::mutex lock;
    // Owns the nodes. They keep their addresses when the vector grows, so the ring's links stay
    // valid.
    std::vector<std::unique_ptr<Node[]>> blocks;
    std::atomic<int> total{0};
    std::atomic<int> free{0};
    Node* read = nullptr;
    Node* write = nullptr;
    usema_t* pollSem = nullptr;
    std::atomic<int> fd{0};  //!< 0 until the queue exists
};

// Frame and slow-play events are off until mvSetSelectEvents asks for them.
std::atomic<int> selectMask{MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR};

Queue& queue()
{
    static Queue* q = new Queue;  // outlives the threads that may post at exit
    return *q;
}

// Serialises creating and destroying the queue. Both take it before Queue::lock; the opposite
// order could deadlock.
std::mutex& creation()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

// A block of nodes linked in a row; the caller closes the ring.
Node* newBlock(Queue& q)
{
    std::unique_ptr<Node[]> block(new (std::nothrow) Node[blockSize]);
    if (!block) return nullptr;
    for (int i = 0; i + 1 < blockSize; ++i) block[i].next = &block[i + 1];
    // Taken before the move below empties block.
    Node* first = block.get();
    q.blocks.push_back(std::move(block));
    q.total += blockSize;
    q.free += blockSize;
    return first;
}

// Clock ticks turned into milliseconds: 250 ticks at 100 per second give 2500.
int64_t timeStamp()
{
    return static_cast<int64_t>(double(__mvPB_ClockTicks()) * 1000.0 / double(sysconf(_SC_CLK_TCK)));
}

int createQueue()
{
    std::lock_guard<std::mutex> lock(creation());
    Queue& q = queue();
    // Callers test fd without a lock, so two threads can get here together; the second finds the
    // queue made.
    if (q.fd != 0) return 0;
    usptr_t* arena = __mvPB_GetSharedArena();
    if (!arena) return -1;
    q.pollSem = usnewpollsema(arena, 0);
    int fd = q.pollSem ? usopenpollsema(q.pollSem, 0600) : -1;
    if (fd < 0) {
        __mvSetErrno(errno);
        if (q.pollSem) usfreepollsema(q.pollSem, arena);
        q.pollSem = nullptr;
        return -1;
    }
    uspsema(q.pollSem);  // armed: unreadable until the first event
    {
        std::lock_guard<std::mutex> hold(q.lock);
        Node* first = newBlock(q);
        if (!first) {
            usfreepollsema(q.pollSem, arena);
            q.pollSem = nullptr;
            __mvSetErrno(ENOMEM);
            return -1;
        }
        first[blockSize - 1].next = first;
        // Both start on the last node because a sender steps forward before it stores, which puts
        // the first event in first[0].
        q.read = q.write = &first[blockSize - 1];
    }
    // Set last: senders take a nonzero fd to mean that the ring and the semaphore are in place.
    q.fd = fd;
    return 0;
}

int pending(const Queue& q) { return q.total - q.free; }

}  // namespace

int mvGetEventFD(int* fd)
{
    if (queue().fd == 0 && createQueue() != 0) return -1;
    if (fd) *fd = queue().fd;
    return 0;
}

void mvSetSelectEvents(int mask) { selectMask = mask; }
int mvGetSelectEvents(void) { return selectMask; }
int mvPendingEvents(void) { return pending(queue()); }

// Leaves the event in the queue and does not wait for one. An empty queue, or one that cannot be
// created, gives a zeroed event.
void mvPeekEvent(MVevent* event)
{
    if (!event) return;
    *event = MVevent{};
    Queue& q = queue();
    if (q.fd == 0 && createQueue() != 0) return;
    std::lock_guard<std::mutex> lock(q.lock);
    if (pending(q) > 0) *event = q.read->record;
}

// Waits for an event by looking every 10 ms, without the lock so that senders can get in. A null
// event pointer still consumes the event.
int mvNextEvent(MVevent* event)
{
    Queue& q = queue();
    if (q.fd == 0 && createQueue() != 0) return -1;
    while (pending(q) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> lock(q.lock);
    MVevent record = q.read->record;
    q.free++;
    // When the last event is taken, read stays on the used node; the next sender moves it to the
    // new record.
    if (pending(q) > 0) q.read = q.read->next;
    else uspsema(q.pollSem);  // empty again: the descriptor goes unreadable
    if (event) *event = record;
    return 0;
}

int __mvEV_SendEventFor(MVid movie, int frame, int error, int bit)
{
    Queue& q = queue();
    // An event nobody selected, or one sent before the queue exists, is dropped and still counts
    // as success.
    if (!(selectMask & bit) || q.fd == 0) return 0;
    int kind = 0;
    switch (bit) {
    // Only error events carry the caller's error code; the other kinds report 0.
    case MV_EVENT_MASK_FRAME: kind = MV_EVENT_FRAME; error = 0; break;
    case MV_EVENT_MASK_STOP: kind = MV_EVENT_STOP; error = 0; break;
    case MV_EVENT_MASK_ERROR: kind = MV_EVENT_ERROR; break;
    case MV_EVENT_MASK_SLOW_PLAY: kind = MV_EVENT_SLOW_PLAY; error = 0; break;
    default: return 0;
    }
    int64_t stamp = timeStamp();
    std::lock_guard<std::mutex> lock(q.lock);
    // In a full ring write->next is the oldest unread node. The new block is linked in between, so
    // nothing is overwritten and the order holds: with 10 unread the ring becomes 20 nodes, 9 of
    // them free after this event.
    if (q.free == 0) {
        Node* first = newBlock(q);
        if (!first) {
            __mvSetErrno(ENOMEM);
            return -1;
        }
        first[blockSize - 1].next = q.write->next;
        q.write->next = first;
    }
    q.write = q.write->next;
    q.free--;
    q.write->record = MVevent{kind, stamp, movie, frame, error};
    // The first event after an empty queue resets read and raises the semaphore once. Later events
    // leave it alone, as the descriptor stays readable until mvNextEvent takes the last one.
    if (pending(q) == 1) {
        q.read = q.write;
        usvsema(q.pollSem);
    }
    return 0;
}

int __mvEV_SendEvent(const MVplayback* p, int bit)
{
    return __mvEV_SendEventFor(p->movie, p->displayedFrame, p->pendingError, bit);
}

int __mvEV_RingSize() { return queue().total; }

void __mvEV_DestroyEventQueue()
{
    std::lock_guard<std::mutex> made(creation());
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.lock);
    if (q.fd == 0) return;
    usfreepollsema(q.pollSem, __mvPB_GetSharedArena());
    q.pollSem = nullptr;
    q.fd = 0;
    q.blocks.clear();
    q.total = 0;
    q.free = 0;
    q.read = q.write = nullptr;
}
