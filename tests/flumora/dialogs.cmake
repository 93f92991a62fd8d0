# The dialog base with the question and award dialogs, the preloader and splash, the ad driver.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/AbstractModalDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/AwardModalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/SplashScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreloaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AndroidAdTest.cpp
)
