list(APPEND VOZEVOZERUVU_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/EventLatchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObserverTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SOSaveStateManagerImplTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapLibraryManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapClipTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchHostBridgeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdMobTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFactoryTest.cpp
)
