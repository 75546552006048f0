// Rendering many glyphs of one font at once on a few threads, so that drawing them afterwards
// only composes cached coverage.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>

#include "FontCatalogue.h"
#include "FontRendererPrivate.h"

namespace BPrivate {

namespace {

// Below this many glyphs to render, waking the workers costs more than it saves: the calling
// thread renders them alone.
constexpr size_t kMinParallelGlyphs = 16;
// Faces a worker keeps open (the fonts rendered last).
constexpr size_t kWorkerFaces = 4;

// One call's glyphs: whoever takes part claims the next unrendered one until none is left.
struct Batch {
	std::shared_ptr<FontFace> face;	// the cache's face, whose serial the keys carry
	GlyphKey key;
	FT_Matrix matrix {};
	bool transformed { false };
	std::vector<uint32> glyphs;
	std::atomic<size_t> next { 0 };
	// Guarded by the pool's lock: workers busy with the batch.
	int workers { 0 };
};


class PrerenderPool {
public:
	static PrerenderPool& Default()
	{
		// Never destroyed: its threads wait for work until the process ends.
		static PrerenderPool* pool = new PrerenderPool;
		return *pool;
	}

	void Run(const std::shared_ptr<Batch>& batch)
	{
		{
			std::lock_guard<std::mutex> lock(fLock);
			fQueue.push_back(batch);
		}
		fWork.notify_all();

		// The caller renders too, through the cache's own face.
		{
			std::lock_guard<std::mutex> faceLock(batch->face->Lock());
			if (batch->face->SetSize(batch->key.size,
					batch->transformed ? &batch->matrix : nullptr)) {
				Render(*batch, *batch->face);
			} else {
				batch->next.store(batch->glyphs.size());
			}
		}

		std::unique_lock<std::mutex> lock(fLock);
		fDone.wait(lock, [&] { return batch->workers == 0; });
		fQueue.erase(std::remove(fQueue.begin(), fQueue.end(), batch), fQueue.end());
	}

private:
	PrerenderPool()
	{
		unsigned cores = std::thread::hardware_concurrency();
		int count = std::clamp(int(cores) - 1, 1, 3);
		// Without workers (none could be started, or in a forked child, which has only the
		// forking thread) callers render every glyph themselves.
		for (int i = 0; i < count; i++) {
			try {
				std::thread([this] { _Work(); }).detach();
			} catch (const std::system_error&) {
				break;
			}
		}
	}

	struct WorkerFace {
		std::weak_ptr<FontFace> original;
		std::shared_ptr<FontFace> copy;
	};

	void _Work()
	{
		pthread_setname_np(pthread_self(), "glyph renderer");
		// A library of the worker's own: opening and closing its faces takes no lock that
		// other threads' fonts wait for. Never done, as the worker never ends.
		FT_Library library = nullptr;
		if (FT_Init_FreeType(&library) != 0)
			library = nullptr;
		std::vector<WorkerFace> faces;
		// The batch this worker has no face for (its font does not open again).
		std::weak_ptr<Batch> declined;
		std::unique_lock<std::mutex> lock(fLock);
		for (;;) {
			std::shared_ptr<Batch> batch;
			fWork.wait(lock, [&] {
				std::shared_ptr<Batch> skipped = declined.lock();
				for (const std::shared_ptr<Batch>& waiting : fQueue) {
					if (waiting != skipped && waiting->next.load() < waiting->glyphs.size()) {
						batch = waiting;
						return true;
					}
				}
				return false;
			});
			WorkerFace* known = _FaceOf(faces, batch->face);
			if (known != nullptr && known->copy->Face() == nullptr) {
				declined = batch;
				continue;
			}
			if (known == nullptr) {
				// Opening the font again takes a while (milliseconds for a large one): the
				// batch goes on without this worker, which joins it afterwards if it has glyphs
				// left.
				std::shared_ptr<FontFace> original = batch->face;
				batch.reset();
				lock.unlock();
				_Open(faces, original, library);
				original.reset();
				lock.lock();
				continue;
			}
			FontFace* face = known->copy.get();
			batch->workers++;
			lock.unlock();

			{
				std::lock_guard<std::mutex> faceLock(face->Lock());
				if (face->SetSize(batch->key.size, batch->transformed ? &batch->matrix : nullptr))
					Render(*batch, *face);
			}

			lock.lock();
			if (--batch->workers == 0)
				fDone.notify_all();
		}
	}

	// The worker's own face of the font, moved to the front of its faces; null when it has not
	// opened one. Faces of fonts the cache has closed are closed here too.
	static WorkerFace* _FaceOf(std::vector<WorkerFace>& faces,
		const std::shared_ptr<FontFace>& original)
	{
		faces.erase(std::remove_if(faces.begin(), faces.end(),
			[](const WorkerFace& face) { return face.original.expired(); }), faces.end());
		for (size_t i = 0; i < faces.size(); i++) {
			if (faces[i].original.lock() == original) {
				std::rotate(faces.begin(), faces.begin() + i, faces.begin() + i + 1);
				return &faces.front();
			}
		}
		return nullptr;
	}

	// Opens the worker's face of the font; one that does not open is kept too (without an
	// FT_Face), so that the file is not tried again while the cache keeps the font.
	static void _Open(std::vector<WorkerFace>& faces, const std::shared_ptr<FontFace>& original,
		FT_Library library)
	{
		faces.insert(faces.begin(),
			WorkerFace { original, FontFaceCache::Default().OpenCopy(*original, library) });
		if (faces.size() > kWorkerFaces)
			faces.pop_back();
	}

public:
	// Renders the batch's glyphs that nobody has claimed yet, with face locked and sized.
	static void Render(Batch& batch, FontFace& face)
	{
		GlyphKey key = batch.key;
		for (;;) {
			size_t index = batch.next.fetch_add(1);
			if (index >= batch.glyphs.size())
				return;
			key.glyph = batch.glyphs[index];
			render_glyph(face, key, batch.transformed);
		}
	}

private:
	std::mutex fLock;
	std::condition_variable fWork;
	std::condition_variable fDone;
	std::deque<std::shared_ptr<Batch>> fQueue;
};

}	// namespace


void
prerender_glyphs(const BFont& font, const uint32 codes[], int32 count, float scale)
{
	if (codes == nullptr || count <= 0 || !(scale > 0))
		return;
	std::shared_ptr<const FontStyleInfo> style = font_style_of(font);
	if (!style)
		return;
	std::shared_ptr<FontFace> face = FontFaceCache::Default().Acquire(style->file, style->index);
	if (face->Face() == nullptr)
		return;

	auto batch = std::make_shared<Batch>();
	batch->face = face;
	batch->transformed = glyph_key_of(font, *face, scale, &batch->key, &batch->matrix);
	if (batch->key.size <= 0)
		return;
	{
		std::lock_guard<std::mutex> lock(face->Lock());
		for (int32 i = 0; i < count; i++)
			batch->glyphs.push_back(face->GlyphFor(codes[i]));
	}
	std::sort(batch->glyphs.begin(), batch->glyphs.end());
	batch->glyphs.erase(std::unique(batch->glyphs.begin(), batch->glyphs.end()),
		batch->glyphs.end());
	GlyphCache& cache = GlyphCache::Default();
	batch->glyphs.erase(std::remove_if(batch->glyphs.begin(), batch->glyphs.end(),
		[&](uint32 glyph) {
			GlyphKey key = batch->key;
			key.glyph = glyph;
			return cache.Contains(key);
		}), batch->glyphs.end());
	if (batch->glyphs.empty())
		return;
	if (batch->glyphs.size() >= kMinParallelGlyphs) {
		PrerenderPool::Default().Run(batch);
		return;
	}
	std::lock_guard<std::mutex> lock(face->Lock());
	if (face->SetSize(batch->key.size, batch->transformed ? &batch->matrix : nullptr))
		PrerenderPool::Render(*batch, *face);
}

}	// namespace BPrivate
