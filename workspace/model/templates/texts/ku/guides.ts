// What each chapter has to do, shown as the guide under its heading (Kurmanji, Latin script).
import type { GuideTexts } from '../../textTypes';

export const guides: GuideTexts = {
  call:
    'Jiyana asayî ya rêwî bi hewcedariyekê dihejê. Divê xwîner li vir fêm bike ku ew ji windakirina çi ditirse an dixwaze bigihîje çi. Hewcedariyê nebêje, nîşan bide: kêmasiyek, nûçeyek, birînek.',
  guide:
    'Kesek an tiştek derdikeve ku rê nîşanî rêwî dide: mirovek, pirtûkek, bîranînek. Rêber bersivê nade; alîkariya rêwî dike ku pirsa xwe bi xwe bibihîze.',
  threshold:
    'Rêwî biryareke bê veger dide û ji dinyaya nas derdikeve. Beşê bi dengê deriyekî ku li pişt wî tê girtin biqedîne.',
  trial:
    'Rê dijwar dibe; her asteng hewcedariya rêwî hîn tûjtir dike. Wî bi derketineke hêsan xilas neke; bihêle ku bedêlê bide.',
  awakening:
    'Rêwî derbarê xwe an hewcedariya xwe de tiştekî nû dibîne. Vê têgihiştinê ne bi şîroveyê, bi kiryarekê an wêneyekê nîşan bide.',
  reward:
    'Rêwî tiştê ku lê digeriya dibîne, lê ew kêm caran tiştê ku hêvî dikir e. Li kêleka qezencê windahiyê jî binivîse.',
  return:
    'Rêwî guherî vedigere ocaxa xwe. Hûrguliyekê ji beşa yekem vegerîne û nîşan bide ka niha çawa xuya dike.',
  ordinaryWorld:
    'Leheng di nav jiyana ku pê hîn bûye de bide nasîn: çi dixwaze, çi jê kêm e? Dîmenek tenê ku xwîner bi wî ve girê bide bes e.',
  incitingIncident:
    'Bûyera ku hevsengiya leheng xera dike li vir diqewime. Piştî vê beşê tu tişt nikare wek berê bimîne.',
  risingObstacles:
    'Leheng ber bi armanca xwe ve diçe û asteng mezin dibin. Divê her dîmen rewşê hinekî xirabtir ji ya berê bihêle.',
  midpoint:
    'Rêya çîrokê diguhere: razek eşkere dibe, an leheng dev ji bertekan berdide û dest bi kiryarê dike. Divê xwîner êdî bi tevahî bizane ka çi di xeterê de ye.',
  crisis:
    'Kêliya ku her tişt winda xuya dike. Leheng bi hilbijartina herî dijwar re rû bi rû dimîne û li vir biryara xwe dide.',
  climax:
    'Pevçûn digihîje lûtkeya xwe. Leheng bi hemû tiştên ku di rê de fêr bûye, rasterast li hember hêza dijber radiweste.',
  conclusion:
    'Pirsên vekirî bigire û nîşanî xwîner bide ka çi guherî. Tiştekî nû lê zêde neke; vegere cihê ku te jê dest pê kir û bibêje ka niha çi cuda ye.',
  opening:
    'Bi hevoka pêşîn meraqekê biafirîne. Divê xwîner tavilê hîs bike ka kî li ku ye û li pey çi ye, an nivîs dê çi bipirse.',
  rising:
    'Tansiyonê gav bi gav bilind bike. Divê her dîmen agahiyeke nû an astengeke nû bîne.',
  turningPoint:
    'Kêliya ku rêya karakterê diguherîne. Divê xwîner hîs bike ku piştî vir veger tune.',
  conflict:
    'Daxwazên dijber bi eşkereyî li hev dikevin. Nîşan bide ka karakter amade ye çi winda bike.',
  closing:
    'Wêneya dawî bi baldarî hilbijêre; ya ku di bîra xwîner de dimîne ew e. Her tiştî şîrove neke, û ji hiştina pirsekê netirse.',
  title:
    'Sernavê li vê rêzê, nivîsê jî li binê wê binivîse. Divê hevoka pêşîn xwîner bikişîne hundir; nivîsê li ser yek kêliyê an yek ramanê ava bike.',
  poem:
    'Navê helbestê li vê rêzê binivîse. Her malikê bi dengê bilind bixwîne û her peyva ne pêwîst jê derxe.',
  thought:
    'Ramana sereke bi çavdêriyeke berbiçav veke û gav bi gav pêş bixe. Divê her paragraf gavekê ji ya berê wêdetir biçe.',
  counterargument:
    'Îtiraza herî xurt a ku li ramana te dikare were kirin, bi dilsozî binivîse. Paşê bersiva wê bide, an nîşan bide ka ew nêrîna te çawa diguherîne.',
  preface:
    'Ji xwîner re bibêje ka ev pirtûk çima hatiye nivîsandin û ji kê re dipeyive. Kurt bihêle; gotina rastîn di nav pirtûkê de ye.',
  essay:
    'Divê her gotar bi serê xwe li ser piyan bisekine, lê bersiva pirsa hevpar a pirtûkê jî bide. Sernavê herî dawî hilbijêre.',
  firstMemories:
    'Bîranîna xwe ya herî zindî ya zarokatiyê bi hestan binivîse: bêhnek, dengek, odeyek. Bi çavên wî zarokî binêre; şîroveya îro ji bo paşê bihêle.',
  roads:
    'Behsa rêyên ku di ciwaniya xwe de girtin û yên ku negirtin bike. Mirov û biryarên ku tu teşe kirî, dîmen bi dîmen nîşan bide.',
  decision:
    'Kêliya ku rêya jiyana te guherand hêdî hêdî binivîse. Wê rojê te çi dizanî, çi nizanî?',
  lookingBack:
    'Ji îro li paş binêre: çi guherî, çi wek xwe ma? Şîretan neke; bihêle xwîner encama xwe bi xwe derxe.',
  introduction:
    'Pirsa xwîner an mijara xebatê derxe holê û bibêje çima girîng e. Dema beş diqede, divê xwîner bizane ev nivîs dê çi bide wî.',
  problem:
    'Pirsgirêka xwîner bi peyvên wî bi xwe rave bike. Sedemên wê nîşan bide, lê çareseriyê hîn nede.',
  method:
    'Nêzîkatiya xwe gav bi gav rave bike û bibêje çima her gav pêwîst e. Di nivîsa akademîk de ewqas hûrgulî bide ku yekî din karibe wê dubare bike.',
  practice:
    'Rêbazê li ser mînakeke rastîn bisepîne. Rahênanek an lîsteyeke kontrolê ya ku xwîner karibe tavilê biceribîne lê zêde bike.',
  howToUse:
    'Avahiya pirtûkê, rêza yekîneyan û nîşaneyên ku tên bikaranîn bi kurtî bide nasîn. Divê hem xwendekar hem mamoste di rûpelekê de fêm bikin ka pirtûk çawa tê bikaranîn.',
  outcomes:
    'Tiştên ku xwendekar dê di dawiya yekîneyê de karibe bike, bi lêkerên kiryarê rêz bike. Divê her armanc pîvanbar be.',
  topic:
    'Mijarê ji naskirî ber bi nenaskirî, ji hêsan ber bi tevlihev ve hîn bike. Paragrafên kurt, pênaseyên zelal û binsernavan bi kar bîne.',
  examples:
    'Ji bo her têgehê mînakeke çareserkirî û çalakiyeke ku xwendekar bi serê xwe bike bide. Her çalakiyê bi armancekê ve girê bide.',
  assessment:
    'Pirsên ku armancan dipîvin ji hêsan ber bi dijwar rêz bike. Bizane ka her pirs kîjan armancê dipîve.',
  glossary:
    'Têgehên pirtûkê li gorî rêza alfabeyê binivîse, her yekê bi pênaseyeke yek hevokî.',
  answerKey:
    'Bersivên pirsên nirxandinê yekîne bi yekîne bide. Ji bo pirsên vekirî, xalên sereke yên bersiva ku tê hêvîkirin binivîse.',
  abstract:
    'Armanc, rêbaz, dîtina sereke û encama xebatê di navbera 150 û 250 peyvan de bibêje. Kurteyê herî dawî binivîse.',
  framework:
    'Têgeh û lêkolînên berê yên ku xebat li ser wan ava dibe nîqaş bike. Valahiya di qadê de nîşan bide û bibêje ev xebat çawa tê de cih digire.',
  findings:
    'Dîtinan bê şîrove, li gorî rêza pirsên lêkolînê pêşkêş bike. Di nivîsê de behsa her tablo û wêneyî bike.',
  discussion:
    'Şîrove bike ka dîtin çi wateyê didin û wan bi xebatên berê re bide ber hev. Sînorên xebatê bi dilsozî bibêje.',
  references:
    'Her çavkaniya ku te di nivîsê de jê girtiye, bi tevahî û li gorî şêwaza jêgirtinê ya ku te hilbijartiye binivîse. Çavkaniyeke ku te jê negirtiye lê zêde neke.',
  chapter:
    'Pirsekê tenê bide vê beşê. Di destpêkê de wê bipirse û beşê bi nirxandineke kurt bigire.',
  appendices:
    'Belge, daneyên xav û anketên ku dê nivîsa sereke giran bikin li vir bi cih bike. Di nav nivîsê de behsa her pêvekê bike.',
  page:
    'Ji bo her du rûpelên li hember hev kêliyek û hevokek. Peyvan kurt bihêle; tiştê ku wêne dê bibêje dubare neke.',
  scene:
    'Kî li vir e, li ku ye, çi dixwaze? Divê dîmen bi guherînekê biqede. Divê diyalog valahiya navbera tiştê ku karakter dibêje û tiştê ku dixwaze nîşan bide.',
};
