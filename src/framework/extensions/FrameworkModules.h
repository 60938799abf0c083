// Every service module of the framework, for the facade's getters and for tests.
#pragma once

#include "framework/extensions/HalcyardAdMobModule.h"
#include "framework/extensions/HalcyardDevicesModule.h"
#include "framework/extensions/HalcyardGameCenterModule.h"
#include "framework/extensions/HalcyardIAdsModule.h"
#include "framework/extensions/HalcyardInterstitialModule.h"
#include "framework/extensions/HalcyardMoreGamesModule.h"
#include "framework/extensions/HalcyardNotificationModule.h"
#include "framework/extensions/HalcyardQerrinIAdsModule.h"
#include "framework/extensions/HalcyardRateBoxModule.h"
#include "framework/extensions/HalcyardSocialModule.h"
