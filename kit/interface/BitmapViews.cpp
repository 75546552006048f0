// The offscreen view tree of a BBitmap that accepts views: a root without a thread or updates,
// drawing straight into the bitmap's pixels.

#include <Bitmap.h>

#include <OS.h>
#include <View.h>
#include <ViewRoot.h>

namespace BPrivate {

// The host that the bitmap owns and, in the same object, the root of its views. AddChild creates
// it on first use, so a bitmap without views has none.
class BitmapRoot : public BitmapViewHost, public ViewRoot {
public:
	explicit BitmapRoot(BBitmap* bitmap)
	{
		SetBuffer(&bitmap->Image());
		InitTopView(bitmap->Image().Bounds(), B_TRANSPARENT_COLOR);
	}

	~BitmapRoot() override
	{
		// Done here, before the ViewRoot base is destroyed, so that the view tree is taken down
		// while its root is still whole.
		DeleteTopView();
	}
};

}

using namespace BPrivate;


static BitmapRoot*
root_of(const BBitmap* bitmap)
{
	// Null when there is no host yet or the host is of another class; the callers treat both as
	// having no views.
	return dynamic_cast<BitmapRoot*>(bitmap->ViewHost());
}


void
BBitmap::AddChild(BView* view)
{
	if (view == nullptr)
		return;
	if (!AcceptsViews() || !IsValid()) {
		debugger("BBitmap::AddChild: the bitmap does not accept views");
		return;
	}
	BitmapRoot* root = root_of(this);
	if (root == nullptr) {
		root = new BitmapRoot(this);
		SetViewHost(root);
	}
	root->TopView()->AddChild(view);
}


bool
BBitmap::RemoveChild(BView* view)
{
	BitmapRoot* root = root_of(this);
	return root != nullptr && root->TopView()->RemoveChild(view);
}


int32
BBitmap::CountChildren() const
{
	BitmapRoot* root = root_of(this);
	return root != nullptr ? root->TopView()->CountChildren() : 0;
}


BView*
BBitmap::ChildAt(int32 index) const
{
	BitmapRoot* root = root_of(this);
	return root != nullptr ? root->TopView()->ChildAt(index) : nullptr;
}


BView*
BBitmap::FindView(const char* name) const
{
	BitmapRoot* root = root_of(this);
	if (root == nullptr)
		return nullptr;
	// Asks the children rather than the top view, so the internal top view is never the answer.
	// The first null child ends the loop.
	for (int32 i = 0; BView* child = root->TopView()->ChildAt(i); i++) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}


BView*
BBitmap::FindView(BPoint point) const
{
	BitmapRoot* root = root_of(this);
	if (root == nullptr)
		return nullptr;
	BView* found = root->TopView()->_ViewAt(point);
	// A hit on the top view itself means that no added view lies there.
	return found != root->TopView() ? found : nullptr;
}
