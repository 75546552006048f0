// The application's tooltip helper: there from start-up to shut-down, switched by the stored
// "tooltips" setting from the start and whenever settings are applied.

#include <GlyphraFixture.h>

#include <BubbleHelper.h>
#include <Commands.h>
#include <Prefs.h>
#include <TPreferences.h>

#include <Locker.h>


TEST_F(GlyphraTest, TheStoredTooltipSettingHoldsFromStartUp)
{
	struct Case {
		const char* what;
		bool written;
		int32 stored;
		bool enabled;
	};
	const Case cases[] = {
		{ "no setting: the default is on", false, 0, true },
		{ "switched off", true, 0, false },
		{ "switched on", true, 1, true },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// The old directory must go before the new one is made. Otherwise the new object would
		// save the old path as the value to restore, and the old object's destructor would then
		// point XDG_CONFIG_HOME away from the new directory.
		settingsDir.reset();
		settingsDir = std::make_unique<SettingsDir>();
		WriteSettings([&](TPreferences& store) {
			// The first case leaves the field out, so the program's own default decides.
			if (c.written)
				store.SetInt32("tooltips", c.stored);
		});
		Start();
		ASSERT_NE(app->bubbleHelper, nullptr);
		EXPECT_EQ(app->bubbleHelper->IsHelpEnabled(), c.enabled);
		EXPECT_EQ(BubbleHelper::runcount, 1);
		Quit();
		EXPECT_EQ(BubbleHelper::runcount, 0) << "deleted at shut-down";
		harness->Stop();
	}
}


TEST_F(GlyphraTest, AppliedSettingsSwitchTheTooltips)
{
	Start();
	ASSERT_TRUE(app->bubbleHelper->IsHelpEnabled());
	// Help starts switched on, so each of 0, 1, 0 is a real change.
	for (int32 value : { 0, 1, 0 }) {
		{
			// The inner scope releases the preferences before the application's thread is told to
			// apply them.
			BAutolock lock(app->prefs->Locker());
			app->prefs->SetToolTips(value);
		}
		be_app_messenger.SendMessage(M_APPLY_SETTINGS);
		Idle();
		EXPECT_EQ(app->bubbleHelper->IsHelpEnabled(), value != 0) << "tooltips " << value;
	}
}
