/*
 * The type-safe vocabulary for the kit's pictures: code holds an enumerator, while documents and
 * resources hold text. Text enters through `resolve`, which forgives case and separators, or
 * through `vornIcon`, which forgives nothing, and both answer none for a word they do not know. On
 * the way out `rawValue` turns an enumerator back into its word, and `assetName` is that same
 * word. The enumeration, its count, the list of all cases and the pictures describe one set, so a
 * change to one of them has to be carried to the others.
 */
#pragma once
// The kit's named icons: one single-colour template picture each in the kit's bundle (Icons/<raw value>.svg),
// named by kebab-case raw values and declared in their ascending byte order. Authored icon words reach
// them through `resolve` (lower-cased, "_" and spaces read as "-", then the alternative words of `aliases`).
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

// Enumerators are numbered implicitly from 0 without gaps, so `accessibility` is 0 and `zap` is
// 553. Inserting a name shifts the number of every name after it; store or exchange the raw value,
// not the number. The order is that of the kebab-case words, not of the C++ names: a hyphen sorts
// before any letter, which puts `sunSnow` ("sun-snow") ahead of `sunrise`, and `cloudSunRain`
// ("cloud-sun-rain") ahead of `cloudy`. A new icon belongs where its hyphenated word falls.
enum class VornIcon : quint16 {
    accessibility, activity, airVent, alarmSmoke, album, alertCircle, ambulance, amphora,
    anchor, angry, annoyed, antenna, anvil, aperture, apple, apps,
    archive, armchair, arrowDown, arrowLeft, arrowRight, arrowUp, atom, audioLines,
    audioWaveform, award, axe, baby, backpack, badge, baggageClaim, banana,
    bandage, banknote, barChart, barcode, bath, bean, bed, bedDouble,
    bedSingle, beef, beer, bellElectric, bicepsFlexed, bike, binoculars, biohazard,
    bird, blend, blinds, bolt, bone, book, bookA, bookCopy,
    bookImage, bookMarked, bookOpen, bookmark, bot, box, boxes, brain,
    brainCircuit, brickWall, briefcase, briefcaseBusiness, briefcaseConveyorBelt, briefcaseMedical, brush, bug,
    bugPlay, building, bus, busFront, cable, cableCar, cake, cakeSlice,
    calendar, camera, candy, candyCane, cannabis, captions, car, carFront,
    carTaxiFront, caravan, carrot, castle, cat, cctv, chartCandlestick, check,
    checkCheck, checkCircle, chefHat, cherry, chevronDown, chevronLeft, chevronRight, chevronUp,
    church, cigarette, circle, circuitBoard, citrus, clapperboard, clipboard, clock,
    cloud, cloudDrizzle, cloudFog, cloudHail, cloudLightning, cloudMoon, cloudMoonRain, cloudRain,
    cloudRainWind, cloudSnow, cloudSun, cloudSunRain, cloudy, clover, club, code,
    codeRepos, coffee, coins, compass, computer, conciergeBell, contact, container,
    contrast, cookie, cookingPot, copy, create, creditCard, croissant, crop,
    crosshair, crown, cuboid, cupSoda, currency, dam, database, deploy,
    dessert, devices, diameter, diamond, diamondPercent, dice1, dices, disc,
    dna, docs, dog, dollarSign, domains, donut, download, draftingCompass,
    drama, drill, droplet, droplets, drum, dumbbell, ear, eclipse,
    edit, egg, eggFried, ethernetPort, euro, externalLink, eye, factory,
    fan, feather, fence, file, fileText, files, film, filter,
    fingerprint, fireExtinguisher, fish, fishSymbol, flag, flame, flameKindling, flashlight,
    flask, flaskConical, flaskRound, flower, focus, folder, forklift, forward,
    frame, frown, fuel, fullscreen, gamepad, gauge, gavel, gem,
    ghost, gift, github, glassWater, globe, goal, graduationCap, grape,
    guitar, hammer, handCoins, handHelping, handMetal, handPlatter, handshake, hardHat,
    hash, haze, hdmiPort, headphones, headset, heart, heartCrack, heartHandshake,
    heartPulse, heater, history, home, hop, hospital, hotel, hourglass,
    housePlug, iceCreamBowl, iceCreamCone, image, images, inbox, indianRupee, infinity,
    info, japaneseYen, joystick, kanban, key, lamp, lampCeiling, lampDesk,
    lampFloor, landPlot, landmark, laugh, layers, layout, leaf, leafyGreen,
    lectern, library, lifeBuoy, lightbulb, link, list, loader, lock,
    lollipop, luggage, mail, mailbox, mails, map, mapPin, mapPinCheckInside,
    mapPinHouse, mapPinMinusInside, mapPinPlusInside, mapPinXInside, mapPinned, martini, medal, megaphone,
    meh, memoryStick, menu, messageCircle, messageSquare, messages, mic, microscope,
    microwave, milestone, milk, minus, monitor, moon, more, mountain,
    mountainSnow, music, newChat, newspaper, nfc, notebook, notifications, nut,
    omega, orbit, origami, oxbane, package, paintBucket, paintRoller, paintbrush,
    paintbrushVertical, palette, paperclip, parkingMeter, partyPopper, pause, pawPrint, pen,
    penLine, pencilLine, pencilRuler, percent, personStanding, philippinePeso, phone, piano,
    pickaxe, pieChart, piggyBank, pill, pillBottle, pipette, pizza, plane,
    planeLanding, planeTakeoff, play, plus, plusCircle, pocketKnife, podcast, popcorn,
    popsicle, poundSterling, presentation, projector, proportions, puzzle, pyramid, rabbit,
    radar, radiation, radio, radius, railSymbol, rainbow, rat, ratio,
    receipt, receiptCent, receiptEuro, receiptIndianRupee, receiptJapaneseYen, receiptPoundSterling, receiptRussianRuble, receiptSwissFranc,
    recycle, refreshCw, refrigerator, repeat, reply, rewind, ribbon, rocket,
    rockingChair, router, rss, ruler, russianRuble, sailboat, salad, sandwich,
    satellite, scan, scanBarcode, scanLine, school, scissors, scroll, search,
    send, settings, shapes, share, shell, shield, shieldAlert, shieldBan,
    shieldHalf, ship, shipWheel, shirt, shoppingBag, shoppingBasket, shoppingCart, shovel,
    showerHead, shrub, shuffle, sigma, signpost, signpostBig, siren, skull,
    smartphone, smartphoneNfc, smile, snail, snowflake, sofa, soup, spade,
    sparkles, speaker, speech, sprayCan, sprout, squirrel, stamp, star,
    stethoscope, sticker, store, sun, sunDim, sunMedium, sunSnow, sunrise,
    sunset, swatchBook, swissFranc, sword, swords, syringe, tabletSmartphone, tablets,
    tag, tally1, tangent, target, tasks, telescope, tent, tentTree,
    testTube, testTubeDiagonal, testTubes, theater, thermometer, thermometerSnowflake, thermometerSun, thumbsDown,
    thumbsUp, ticket, ticketPercent, ticketSlash, tickets, ticketsPlane, tierFree, tierPremium,
    tierPro, tierUltra, timer, toilet, tornado, torus, towerControl, toyBrick,
    tractor, trafficCone, trainFront, trainFrontTunnel, trainTrack, tramFront, trash, treeDeciduous,
    treePalm, treePine, trees, trendingUp, trophy, truck, turtle, tv,
    umbrella, university, upload, usb, user, users, utensils, utensilsCrossed,
    utilityPole, vault, vegan, venetianMask, video, videotape, view, voicemail,
    volleyball, volume, vornEmblem, vorny, vote, wallet, walletCards, walletMinimal,
    wand, wandSparkles, warehouse, washingMachine, watch, waves, wavesLadder, waypoints,
    webcam, webhook, wheat, wind, wine, workspace, worm, wrench,
    x, zap,
};

// Written by hand, because C++ offers no count of enumerators. It is one more than the number of
// the last case (`zap`, 553), so adding or removing an icon means changing this figure in the same
// edit. Code that uses it as a loop bound or an array size would otherwise miss the last icons or
// run past them.
inline constexpr int vornIconCount = 554;

// The inverse of `vornIcon`: the word returned here is the one that function accepts. It also
// names the picture through `assetName`, so altering a raw value renames the resource that is
// looked up as well as the word documents may use.
QString rawValue(VornIcon icon);
// Exact, case-sensitive.
std::optional<VornIcon> vornIcon(const QString& rawValue);
// All cases in declaration order.
const QList<VornIcon>& allVornIcons();

namespace VornIcons {

// A word as documents write it: trimmed of white space and line breaks, lower-cased, "_" and " " read as
// "-", then a raw value or an alternative word.
std::optional<VornIcon> resolve(const std::optional<QString>& word);
// Maps alternative words to icons. The word has been normalised before it is looked up, so a key
// must already be lower-case with hyphens; a key holding a capital, a space or an underscore could
// not be matched by an authored word. For example, " Arrow_Down " is looked up as "arrow-down",
// which is the raw value of `arrowDown` and needs no entry here.
const QHash<QString, VornIcon>& aliases();
// The system symbol drawn where only symbols can be shown; none for most icons.
std::optional<QString> sfFallback(VornIcon icon);
// The name of its picture in the bundle: the raw value.
inline QString assetName(VornIcon icon) { return rawValue(icon); }
// The resource path of its picture.
QString imagePath(VornIcon icon);

}  // namespace VornIcons

}  // namespace VornDocKit
