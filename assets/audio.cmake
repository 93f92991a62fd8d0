# Sound effects, music and fonts embedded as Qt resources (":/sounds/<Name>.wav",
# ":/music/<Name>.ogg", ":/fonts/<file>"), and the font registration. The audio is made by
# tools/audio/ (make_sounds.py, make_music.py); the fonts are copied from Debian packages, with
# their licences in assets/fonts/LICENSES/.
foreach(sound
    ClickOneSound ClickTwoSound TwistPieceSound TwistSound SwapOneSound SwapTwoSound SwishSound
    BigWhooshSound PopTwoSound BlubThreeSound PourSound AlarmBeepSound BonusOneSound BonusTwoSound
    CheeringSound FireworkOneSound FireworkTwoSound)
  list(APPEND FLUMORA_RESOURCE_FILES ${CMAKE_SOURCE_DIR}/assets/sounds/${sound}.wav)
endforeach()
foreach(track DuzevaVazMusic InGameDuzevaVazMusic GlideMusic IstanbulMusic DriftingMusic GlideSuccess)
  list(APPEND FLUMORA_RESOURCE_FILES ${CMAKE_SOURCE_DIR}/assets/music/${track}.ogg)
endforeach()
list(APPEND FLUMORA_RESOURCE_FILES
  ${CMAKE_SOURCE_DIR}/assets/fonts/CherryBomb-Regular.otf
  ${CMAKE_SOURCE_DIR}/assets/fonts/LiberationSans-Regular.ttf
  ${CMAKE_SOURCE_DIR}/assets/fonts/LiberationSans-Bold.ttf
  ${CMAKE_SOURCE_DIR}/assets/fonts/DroidSans.ttf
  ${CMAKE_SOURCE_DIR}/assets/fonts/DroidSans-Bold.ttf
)
list(APPEND FLUMORA_SOURCES ${CMAKE_SOURCE_DIR}/src/flumora/display/FontLibrary.cpp)
