#include "platform/net/SpriteDownload.h"

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "platform/engine/WorkerPool.h"

namespace sb {

void fetchSprite(Engine& engine, HttpRequest request, PostOwner owner,
                 std::function<void(SpritePtr, std::string)> done, SpriteDecodeOptions decode) {
    MainThreadQueue& queue = engine.mainThread();
    queue.assertMainThread();
    if (!done) done = [](SpritePtr, std::string) {};
    HttpClient* http = engine.http();
    if (!http) {
        queue.post([done] { done(nullptr, "this engine has no HTTP client"); }, owner);
        return;
    }
    WorkerPool& workers = engine.workers();
    http->get(std::move(request), owner, [&queue, &workers, owner, done, decode](HttpResponse r) {
        if (!r.ok()) {
            done(nullptr, std::move(r.error));
            return;
        }
        // Decoding a large picture takes longer than a frame: a worker does it. If the engine is
        // shutting down the job is refused and nobody is answered, as for any dropped result.
        workers.submit([&queue, owner, done, decode, body = std::move(r.body)](std::stop_token) {
            std::string error;
            SpritePtr sprite = decodeSprite(body, decode, &error);
#if SDL_VERSION_ATLEAST(2, 0, 16)
            // A failed decode leaves SDL's error text in this worker thread's SDL storage, which
            // SDL frees only for its own threads.
            SDL_TLSCleanup();
#endif
            queue.post([done, sprite, error] { done(sprite, error); }, owner);
        });
    });
}

} // namespace sb
