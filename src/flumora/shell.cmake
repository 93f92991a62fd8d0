# Sources of this area, listed (not globbed): list(APPEND FLUMORA_SOURCES ${CMAKE_CURRENT_LIST_DIR}/...)

# The application controller and its two stored records.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationCampaign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationLotd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationMilestones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelServerRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Profiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressKeeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavedRecords.cpp
)

# The preloader, the splash, the banner-ad driver with its event, and the dialog base with the
# question and award dialogs.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Preloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/SplashScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AndroidAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/AdEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/AbstractModalDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/QuestionModal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/AwardModal.cpp
)

# Work done ahead of the screens that need it: the level files kept for the run, the queue of
# work for quiet frames.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WorkAhead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/xml/LevelCollectionKeeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/IdleWork.cpp
)
